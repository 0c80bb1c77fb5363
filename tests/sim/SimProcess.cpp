/*
 * Starts store-sim with its three standard streams tied to files, waits for it with a time limit,
 * and gathers the results. The files live in a TempFolder local to the call, so they are read back
 * before it returns and then removed. Files instead of pipes let the child write any amount
 * without blocking while the parent only polls.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace store::desktop::sim {

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, and path_ is
    // taken from it only afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "store-sim-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have made the folder read-only, which would stop its files from being deleted.
    // The error_code overloads report failures without throwing from a destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& content) const {
    const auto file = path_ / name;
    // The unnamed stream closes at the end of this statement, so the content is on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SimExit RunSim(const std::vector<std::string>& args, const std::string& input,
               std::chrono::seconds limit, const std::string& outputFile) {
    TempFolder io;
    const std::string in = io.Write("in", input);
    const std::string out = outputFile.empty() ? (io.Path() / "out").string() : outputFile;
    const std::string err = (io.Path() / "err").string();
    std::vector<std::string> all = {STORE_SIM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in `all`, which must not change until the spawn is done.
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Its own process group, so that the time limit ends its workers too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is what kill(-pid) below
    // relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, all[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) throw std::runtime_error("cannot start store-sim");

    SimExit exit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - started > limit) {
            exit.timedOut = true;
            kill(-pid, SIGKILL);
            // Collects the killed child, so no zombie stays behind and `status` holds the signal,
            // which becomes -1 below.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exit.took = std::chrono::steady_clock::now() - started;
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outputFile.empty()) exit.out = io.Read("out");
    exit.err = io.Read("err");
    return exit;
}

}  // namespace store::desktop::sim

/*
 * Delivers a finished text to a file or to the standard output and puts failures into words.
 * WriteOutput picks the route; for a file, WriteWhole fills a temporary neighbour and renames it
 * over the target. Messages are built from errno, so Failure has to run before cleanup calls such
 * as unlink can change it.
 */
#include "desktop/sim/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {
namespace {

std::string Failure(const std::string& path, const std::string& step) {
    std::string message =
        "cannot write " + Printable(path) + ": " + step + " failed (" + std::strerror(errno) + ")";
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) message += "; what was there is unchanged";
    return message;
}

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    // write may accept only part: of 10 bytes with 4 taken, the next round sends the other 6.
    // Empty content succeeds without a call.
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Read, not set and reset: umask() would change it for every thread for a moment.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    // With no Umask line to read, 022 is assumed, which gives the file mode 0644.
    return 022;
}

}  // namespace

std::optional<std::string> WriteWhole(const std::string& path, const std::string& content) {
    const std::filesystem::path target(path);
    // rename cannot cross file systems, hence the same folder; a bare name like report.json uses
    // ".".
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary =
        (folder / ("." + target.filename().string() + ".store-sim-XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Failure(path, "making a temporary file in its folder");
    // mkostemp makes the file readable by its owner only; a report is an ordinary file.
    const bool written =
        fchmod(fd, 0666 & ~CurrentUmask()) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    // close may overwrite errno, so the cause of an earlier failure is kept for the message.
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        errno = written ? errno : writeError;
        const auto message = Failure(path, "writing");
        unlink(temporary.c_str());
        return message;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const auto message = Failure(path, "replacing it");
        unlink(temporary.c_str());
        return message;
    }
    return std::nullopt;
}

bool OutputWritten(std::ostream& out) {
    out.flush();
    if (out) return true;
    std::cerr << "store-sim: cannot write the standard output; what it shows is incomplete\n";
    return false;
}

bool WriteOutput(const std::optional<std::string>& path, const std::string& content) {
    if (!path) return true;
    if (*path == "-") {
        std::cout << content;
        return OutputWritten(std::cout);
    }
    if (const auto failure = WriteWhole(*path, content)) {
        std::cerr << "store-sim: " << *failure << "\n";
        return false;
    }
    return true;
}

}  // namespace store::desktop::sim

/*
 * Plays one scenario under many seeds by starting this same program again as worker processes and
 * gathering their results over pipes. The parent deals out the seeds, reads one prefixed JSON line
 * per finished session, and ends workers that go too long without one. Only after the pipes close
 * does it reap the processes and make rows for seeds that never reported, so that every requested
 * seed is accounted for. The sorted rows then feed the table, the list of failures, the output
 * files and the exit status. The worker side plays its seeds in order, and the parent relies on
 * that order to tell which session a dead worker was in.
 */
#include "desktop/sim/Sessions.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/sim/Distribution.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/OutputFile.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioLimits.h"
#include "desktop/sim/SessionsPage.h"
#include "desktop/sim/SessionsTable.h"
#include "desktop/sim/Summary.h"

extern char** environ;

namespace store::desktop::sim {
namespace {

using Json = nlohmann::ordered_json;

// Worker lines carry this prefix, so that nothing else a worker prints is taken for a result.
constexpr std::string_view kRowPrefix = "store-sim-session ";

// One session's outcome, either read from a worker's line or made up by the parent for a seed
// without one. A session that failed with an exception has `error` set and `measured` false, while
// one that broke an invariant can still have figures.
struct Row {
    std::uint64_t seed = 0;
    bool ok = false;
    std::vector<std::string> broken;
    std::string error;
    std::map<std::string, std::int64_t> figures;  // FlatFigures; absent: zero
    bool measured = false;                        // it reported its figures
    bool played = true;                           // false: its worker ended before it began
};

// The keys written here are the ones ReadRow looks up, so the two must change together. A row of
// this form has no "error" key; RunWorker adds that one for sessions that threw.
Json RowJson(const RunResult& run) {
    Json row;
    row["seed"] = run.seed;
    row["ok"] = run.Ok();
    Json broken = Json::array();
    for (const auto& invariant : run.invariants)
        if (!invariant.Held()) broken.push_back(invariant.name);
    row["broken"] = broken;
    row["figures"] = FlatFigures(run.summary);
    return row;
}

// A worker's line; nothing when it is not one (a worker that broke off mid-line).
std::optional<Row> ReadRow(const std::string& text) {
    // With exceptions turned off, broken JSON comes back as a discarded value instead of throwing.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // A missing key, a wrong type or a figure that is not a number throws here and drops the whole
    // row. Its seed then counts as unreported.
    try {
        Row row;
        row.seed = json.at("seed").get<std::uint64_t>();
        row.ok = json.at("ok").get<bool>();
        for (const auto& name : json.at("broken")) row.broken.push_back(name.get<std::string>());
        if (json.contains("error")) row.error = json.at("error").get<std::string>();
        if (json.contains("figures")) {
            row.figures = json.at("figures").get<std::map<std::string, std::int64_t>>();
            row.measured = true;
        }
        return row;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Workers are started from the path of the running executable, so they do not depend on PATH or
// the current directory.
std::string SelfPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find this program's file: " + error.message());
    return path.string();
}

using Clock = std::chrono::steady_clock;

// The parent's view of one child process. An `fd` of -1 means its output has been closed, but the
// process still has to be waited for. `seeds` is kept in playing order, and `buffer` holds the
// start of a line whose newline has not arrived yet.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    std::vector<std::uint64_t> seeds;
    Clock::time_point progress;  // the start, or the last row
    bool timedOut = false;
};

// Used when starting a later worker fails. SIGKILL comes before the wait, so the wait cannot hang
// on a worker still playing, and waiting leaves no zombie behind.
void EndAll(std::vector<Worker>& workers) {
    for (auto& worker : workers) {
        if (worker.fd >= 0) close(worker.fd);
        worker.fd = -1;
        kill(worker.pid, SIGKILL);
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

Worker Spawn(const std::string& self, const CliOptions& options, std::uint64_t from,
             std::uint64_t count, std::uint64_t stride) {
    Worker worker;
    // From 11 with count 3 and stride 4 the worker gets 11, 15 and 19. RunWorker works out the
    // same list from the three numbers passed below.
    for (std::uint64_t i = 0; i < count; ++i) worker.seeds.push_back(from + i * stride);
    // Close-on-exec: no worker holds another's pipe open, which would hide that one's end.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("no pipe for it (") + std::strerror(errno) + ")");
    std::vector<std::string> args = {self};
    for (const auto& file : options.scenarios) args.push_back(file);
    if (options.maxTimeText) {
        args.push_back("--max-time");
        args.push_back(*options.maxTimeText);
    }
    args.push_back("--worker-seeds");
    args.push_back(std::to_string(from) + ":" + std::to_string(count) + ":" +
                   std::to_string(stride));
    // argv points into the strings of `args`, so `args` must not grow or change from here until
    // the spawn has returned.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard output does not inherit close-on-exec, so it stays open in the
    // worker while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int failed =
        posix_spawn(&worker.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own copy of the write end. As long as it stayed open, read would
    // never report the end of the worker's output.
    close(pipeFds[1]);
    // posix_spawn returns the error number itself, so the message is made from that and not from
    // errno.
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string(std::strerror(failed)));
    }
    worker.fd = pipeFds[0];
    // The clock starts at the spawn, so the first session's limit also covers starting the JVM.
    worker.progress = Clock::now();
    return worker;
}

// Reads every worker's lines until all have closed their output; a worker whose session
// takes longer than `limit` is ended.
void Collect(std::vector<Worker>& workers, std::vector<Row>& rows, Clock::duration limit) {
    std::size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        const auto now = Clock::now();
        for (auto& worker : workers) {
            if (worker.fd < 0) continue;
            // Each accepted row resets `progress`, which makes the limit one per session and not
            // one per worker. The killed worker's pipe stays in the set, so rows it had already
            // written are still read before the end shows up.
            if (!worker.timedOut && now - worker.progress > limit) {
                worker.timedOut = true;
                kill(worker.pid, SIGKILL);
            }
            fds.push_back({worker.fd, POLLIN, 0});
            owners.push_back(&worker);
        }
        // The 200 ms timeout brings the loop round to the limit check even when all workers are
        // silent.
        if (poll(fds.data(), fds.size(), 200) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("waiting for the workers failed");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up also sets revents, and the read then returns 0, which leads to the close
            // below.
            if (fds[i].revents == 0) continue;
            Worker& worker = *owners[i];
            char chunk[4096];
            const ssize_t got = read(worker.fd, chunk, sizeof chunk);
            if (got > 0) {
                worker.buffer.append(chunk, static_cast<std::size_t>(got));
                std::size_t end;
                // One read may bring several lines or only part of one. What follows the last
                // newline waits in the buffer for the next chunk, and is dropped if the worker
                // ends first.
                while ((end = worker.buffer.find('\n')) != std::string::npos) {
                    const std::string line = worker.buffer.substr(0, end);
                    worker.buffer.erase(0, end + 1);
                    if (line.rfind(kRowPrefix, 0) != 0) continue;
                    if (auto row = ReadRow(line.substr(kRowPrefix.size()))) {
                        rows.push_back(std::move(*row));
                        worker.progress = Clock::now();
                    }
                }
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            close(worker.fd);
            worker.fd = -1;
            --open;
        }
    }
}

// How a worker ended, for the session it was playing.
std::string Ending(const Worker& worker, int status, double limitSeconds) {
    // Checked first, because the parent's own SIGKILL would otherwise be reported as an
    // unexplained signal.
    if (worker.timedOut)
        return "timed out: it took longer than " + DurationText(limitSeconds * 1000) +
               " of wall-clock time, so its worker was ended";
    if (WIFSIGNALED(status)) {
        // sigabbrev_np gives the name without its "SIG", such as "KILL", and null for a signal it
        // has no name for.
        const char* name = sigabbrev_np(WTERMSIG(status));
        return std::string("its worker process was killed by ") +
               (name != nullptr ? std::string("SIG") + name
                                : "signal " + std::to_string(WTERMSIG(status))) +
               " while playing it";
    }
    if (WIFEXITED(status))
        return "its worker process exited with status " + std::to_string(WEXITSTATUS(status)) +
               " while playing it";
    return "its worker process ended while playing it";
}

// Gives the command for one seed alone. It carries --max-time over as it was typed, since a
// different ceiling could change how the session goes.
std::string Replay(const CliOptions& options, std::uint64_t seed) {
    std::string command = "store-sim --seed " + std::to_string(seed);
    if (options.maxTimeText) command += " --max-time " + *options.maxTimeText;
    for (const auto& file : options.scenarios) command += " " + file;
    return command;
}

// The default wall-clock limit of one session: a minute for the JVM and the stack, plus a
// fiftieth of the longest virtual length (the simulator plays far faster than that).
double SessionLimitSeconds(const CliOptions& options, const Scenario& scenario) {
    if (options.sessionTimeoutMillis) return *options.sessionTimeoutMillis / 1000;
    // A scenario of at most one hour counts as 3601 seconds, and a fiftieth of that is 72.02, so
    // the limit becomes 132.02 seconds.
    const double longest =
        std::min(scenario.mostMillis, static_cast<double>(options.maxMillis)) + 1000;
    return 60 + longest / 1000 / 50;
}

// Every figure any session reported, over the measured sessions (zero where one lacks it).
std::map<std::string, Distribution> DistributeFigures(const std::vector<Row>& rows) {
    std::set<std::string> names;
    for (const auto& row : rows)
        for (const auto& [name, value] : row.figures) names.insert(name);
    std::map<std::string, Distribution> figures;
    for (const auto& name : names) {
        std::vector<double> values;
        for (const auto& row : rows) {
            // A session that died has no figures at all, and counting it as zeros would pull every
            // distribution down. A measured session that merely lacks this name does count as
            // zero.
            if (!row.measured) continue;
            const auto found = row.figures.find(name);
            values.push_back(found == row.figures.end() ? 0.0 : static_cast<double>(found->second));
        }
        figures[name] = Distribute(values);
    }
    return figures;
}

Json DistributionJson(const Distribution& d) {
    // Counts are whole, and so is every rank of them; only the mean is not.
    auto whole = [](double value) { return static_cast<std::int64_t>(value); };
    return {{"min", whole(d.min)}, {"p5", whole(d.p5)},   {"p50", whole(d.p50)},
            {"mean", d.mean},      {"p95", whole(d.p95)}, {"max", whole(d.max)}};
}

}  // namespace

int RunWorker(const CliOptions& options, const Scenario& scenario, std::ostream& out) {
    std::uint64_t from = 0;
    std::uint64_t count = 0;
    std::uint64_t stride = 1;
    if (std::sscanf(options.workerSeeds->c_str(), "%lu:%lu:%lu", &from, &count, &stride) != 3)
        throw std::runtime_error("--worker-seeds takes FROM:COUNT:STRIDE");
    // Many JVMs side by side: one collector thread and two compiler threads each, so that J
    // workers do not fight over the cores with J times the machine's thread count.
    JvmOptions jvm;
    jvm.options = {"-XX:+UseSerialGC", "-XX:CICompilerCount=2", "-XX:-UsePerfData"};
    // The JVM is started once and serves all the sessions of this worker, one after another.
    EmbeddedJvm::Start(jvm);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t seed = from + i * stride;
        Json row;
        try {
            RunOptions run;
            run.seed = seed;
            run.maxMillis = options.maxMillis;
            row = RowJson(Play(scenario, run));
        } catch (const std::exception& e) {
            // A session that throws becomes a failed row and the loop goes on with the next seed.
            // The message is masked here, before it leaves the process.
            row = Json{{"seed", seed},
                       {"ok", false},
                       {"broken", Json::array()},
                       {"error", Masked(e.what(), scenario.secrets)}};
        }
        out << kRowPrefix << JsonText(row) << "\n";
        // The parent measures progress by arriving rows, and a row still in the stream's buffer
        // would be lost if a later session crashed the process.
        out.flush();
    }
    return 0;
}

int RunSessions(const CliOptions& options, const Scenario& scenario, std::ostream& out) {
    const auto started = Clock::now();
    const auto sessions = static_cast<std::uint64_t>(options.sessions);
    std::uint64_t jobs = options.jobs > 0 ? static_cast<std::uint64_t>(options.jobs)
                                          : std::max(1u, std::thread::hardware_concurrency());
    // With no more workers than sessions, each worker has at least one seed to play.
    jobs = std::min(jobs, sessions);
    const double limitSeconds = SessionLimitSeconds(options, scenario);

    // Worker k plays seeds seed+k, seed+k+jobs, ...: long and short sessions spread evenly.
    const std::string self = SelfPath();
    std::vector<Worker> workers;
    for (std::uint64_t k = 0; k < jobs; ++k) {
        // Rounds up what is left from k onwards: 10 sessions over 4 workers give counts of 3, 3, 2
        // and 2.
        const std::uint64_t count = (sessions - k + jobs - 1) / jobs;
        try {
            workers.push_back(Spawn(self, options, options.seed + k, count, jobs));
        } catch (const std::exception& e) {
            // No worker is left behind to play on unwatched.
            EndAll(workers);
            throw std::runtime_error("cannot start worker process " + std::to_string(k + 1) +
                                     " of " + std::to_string(jobs) + ": " + e.what() + "; the " +
                                     std::to_string(k) + " already started were ended");
        }
    }
    std::vector<Row> rows;
    Collect(
        workers, rows,
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds)));

    // Seeds are unique within a run, so a seed missing from this set identifies exactly one
    // session that never reported.
    std::set<std::uint64_t> reported;
    for (const auto& row : rows) reported.insert(row.seed);
    for (auto& worker : workers) {
        int status = 0;
        // All pipes are closed by now, so this collects exit states. The status is needed to
        // explain the first missing session.
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Seeds are played in order, so the first one without a row is where the worker stopped.
        // If 11 of 11, 15 and 19 reported, 15 gets the cause of the end and 19 is marked as not
        // played.
        bool first = true;
        for (const auto seed : worker.seeds) {
            if (reported.contains(seed)) continue;
            Row lost;
            lost.seed = seed;
            lost.played = first;
            lost.error = first ? Ending(worker, status, limitSeconds)
                               : "not played: its worker had ended before it";
            first = false;
            rows.push_back(lost);
        }
    }
    // Rows arrive in whatever order the workers finish, so sorting by seed keeps the output
    // independent of timing.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.seed < b.seed; });
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();

    // The header counts the sessions the figures below count: those that reported them.
    std::uint64_t measured = 0;
    for (const auto& row : rows) measured += row.measured ? 1 : 0;
    out << "sessions: " << measured << " of " << scenario.name << " (seeds " << options.seed << ".."
        << options.seed + sessions - 1;
    if (measured != sessions) out << "; " << sessions - measured << " without figures";
    out << ") in " << jobs << " worker process" << (jobs == 1 ? "" : "es") << ", " << Fixed(wall)
        << " s wall\n";
    const auto figures = DistributeFigures(rows);
    PrintTable(figures, options.by, out);
    Json distribution = Json::object();
    for (const auto& [name, d] : figures) distribution[name] = DistributionJson(d);
    Json failures = Json::array();
    std::uint64_t unplayed = 0;
    for (const auto& row : rows) {
        if (row.ok && row.error.empty()) continue;
        // Sessions that never began are counted apart and not listed as failures, so one crash
        // does not show up as many. They still make the run as a whole not ok.
        if (!row.played) {
            ++unplayed;
            continue;
        }
        std::string why = row.error;
        for (const auto& name : row.broken) why += (why.empty() ? "" : ", ") + name;
        out << "  failed session: seed " << row.seed << ": " << Printable(why)
            << "  (replay: " << Replay(options, row.seed) << ")\n";
        failures.push_back({{"seed", row.seed},
                            {"broken", row.broken},
                            {"error", row.error},
                            {"replay", Replay(options, row.seed)}});
    }
    if (unplayed > 0)
        out << "  not played: " << unplayed << " session" << (unplayed == 1 ? "" : "s")
            << ", their worker having ended before them\n";
    out << "  failed sessions: " << failures.size() << " of " << sessions << "\n";
    const bool ok = failures.empty() && unplayed == 0;
    // Status 2 means that output could not be written, and it takes precedence over 1, which
    // stands for failed or unplayed sessions.
    if (!OutputWritten(out)) return 2;

    if (options.jsonFile || options.htmlFile) {
        Json doc;
        doc["format"] = kFormat;
        doc["ok"] = ok;
        Json block;
        block["scenario"] = scenario.name;
        block["count"] = sessions;
        block["measured"] = measured;
        block["firstSeed"] = options.seed;
        block["jobs"] = jobs;
        block["wallSeconds"] = wall;
        block["distribution"] = distribution;
        block["failures"] = failures;
        Json list = Json::array();
        for (const auto& row : rows) {
            Json item{{"seed", row.seed}, {"ok", row.ok && row.error.empty()}};
            if (!row.played) item["played"] = false;
            if (row.measured) item["figures"] = row.figures;
            list.push_back(item);
        }
        block["rows"] = list;
        doc["sessions"] = block;
        // Both files are made from this one document, so masking has to come before either is
        // written.
        MaskStrings(doc, scenario.secrets);
        // Each output is written whole; one that fails leaves what was there and the other.
        const bool json = WriteOutput(options.jsonFile, JsonText(doc, 1) + "\n");
        // Runs before the results are tested together, so a JSON file that fails does not keep the
        // page from being written.
        const bool html = !options.htmlFile || WriteOutput(options.htmlFile, SessionsPage(doc));
        if (!json || !html) return 2;
    }
    return ok ? 0 : 1;
}

}  // namespace store::desktop::sim

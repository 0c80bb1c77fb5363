#include "desktop/sim/Sessions.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "desktop/sim/Distribution.h"
#include "desktop/sim/RunResult.h"

extern char** environ;

namespace store::desktop::sim {
namespace {

using Json = nlohmann::ordered_json;

// Worker lines carry this prefix, so that nothing else a worker prints is taken for a result.
constexpr std::string_view kRowPrefix = "store-sim-session ";

struct Row {
    std::uint64_t seed = 0;
    bool ok = false;
    std::vector<std::string> broken;
    std::string error;
    std::map<std::string, double> figures;
};

const std::vector<std::pair<std::string, std::string>>& Metrics() {
    static const std::vector<std::pair<std::string, std::string>> metrics = {
        {"requested", "ads requested"}, {"shown", "ads shown"}, {"refused", "ads refused"},
        {"failed", "ads failed"},       {"rewards", "rewards"}, {"diamonds", "diamonds"},
    };
    return metrics;
}

Json RowJson(const RunResult& run) {
    Json row;
    row["seed"] = run.seed;
    row["ok"] = run.Ok();
    Json broken = Json::array();
    for (const auto& invariant : run.invariants)
        if (!invariant.Held()) broken.push_back(invariant.name);
    row["broken"] = broken;
    row["requested"] = run.summary.adsRequested;
    row["shown"] = run.summary.adsShown;
    row["refused"] = run.summary.Refused();
    row["failed"] = run.summary.adsFailed;
    row["rewards"] = run.summary.rewards;
    row["diamonds"] = run.summary.diamonds;
    return row;
}

Row ReadRow(const Json& json) {
    Row row;
    row.seed = json.at("seed").get<std::uint64_t>();
    row.ok = json.at("ok").get<bool>();
    for (const auto& name : json.at("broken")) row.broken.push_back(name.get<std::string>());
    if (json.contains("error")) row.error = json.at("error").get<std::string>();
    for (const auto& [key, label] : Metrics())
        if (json.contains(key)) row.figures[key] = json.at(key).get<double>();
    return row;
}

std::string SelfPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find this program's file: " + error.message());
    return path.string();
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    std::vector<std::uint64_t> seeds;
};

Worker Spawn(const std::string& self, const CliOptions& options, std::uint64_t from,
             std::uint64_t count, std::uint64_t stride) {
    Worker worker;
    for (std::uint64_t i = 0; i < count; ++i) worker.seeds.push_back(from + i * stride);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    std::vector<std::string> args = {self};
    for (const auto& file : options.scenarios) args.push_back(file);
    args.push_back("--worker-seeds");
    args.push_back(std::to_string(from) + ":" + std::to_string(count) + ":" +
                   std::to_string(stride));
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const int failed =
        posix_spawn(&worker.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start a worker process");
    }
    worker.fd = pipeFds[0];
    return worker;
}

// Reads every worker's lines until all have closed their output.
void Collect(std::vector<Worker>& workers, std::vector<Row>& rows) {
    std::size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (auto& worker : workers) {
            if (worker.fd < 0) continue;
            fds.push_back({worker.fd, POLLIN, 0});
            owners.push_back(&worker);
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("waiting for the workers failed");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& worker = *owners[i];
            char chunk[4096];
            const ssize_t got = read(worker.fd, chunk, sizeof chunk);
            if (got > 0) {
                worker.buffer.append(chunk, static_cast<std::size_t>(got));
                std::size_t end;
                while ((end = worker.buffer.find('\n')) != std::string::npos) {
                    const std::string line = worker.buffer.substr(0, end);
                    worker.buffer.erase(0, end + 1);
                    if (line.rfind(kRowPrefix, 0) != 0) continue;
                    rows.push_back(ReadRow(Json::parse(line.substr(kRowPrefix.size()))));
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

std::string Fixed(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

std::string Replay(const CliOptions& options, std::uint64_t seed) {
    std::string command = "store-sim --seed " + std::to_string(seed);
    for (const auto& file : options.scenarios) command += " " + file;
    return command;
}

}  // namespace

int RunWorker(const CliOptions& options, const Scenario& scenario, std::ostream& out) {
    std::uint64_t from = 0;
    std::uint64_t count = 0;
    std::uint64_t stride = 1;
    if (std::sscanf(options.workerSeeds->c_str(), "%lu:%lu:%lu", &from, &count, &stride) != 3)
        throw std::runtime_error("--worker-seeds takes FROM:COUNT:STRIDE");
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t seed = from + i * stride;
        Json row;
        try {
            RunOptions run;
            run.seed = seed;
            row = RowJson(Play(scenario, run));
        } catch (const std::exception& e) {
            row =
                Json{{"seed", seed}, {"ok", false}, {"broken", Json::array()}, {"error", e.what()}};
        }
        out << kRowPrefix << row.dump() << "\n";
        out.flush();
    }
    return 0;
}

int RunSessions(const CliOptions& options, const Scenario& scenario, std::ostream& out) {
    const auto started = std::chrono::steady_clock::now();
    const auto sessions = static_cast<std::uint64_t>(options.sessions);
    std::uint64_t jobs = options.jobs > 0 ? static_cast<std::uint64_t>(options.jobs)
                                          : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min(jobs, sessions);

    // Worker k plays seeds seed+k, seed+k+jobs, ...: long and short sessions spread evenly.
    const std::string self = SelfPath();
    std::vector<Worker> workers;
    for (std::uint64_t k = 0; k < jobs; ++k) {
        const std::uint64_t count = (sessions - k + jobs - 1) / jobs;
        workers.push_back(Spawn(self, options, options.seed + k, count, jobs));
    }
    std::vector<Row> rows;
    Collect(workers, rows);

    std::set<std::uint64_t> reported;
    for (const auto& row : rows) reported.insert(row.seed);
    for (auto& worker : workers) {
        int status = 0;
        waitpid(worker.pid, &status, 0);
        for (const auto seed : worker.seeds) {
            if (reported.contains(seed)) continue;
            Row lost;
            lost.seed = seed;
            lost.error = "its worker process ended before reporting it (status " +
                         std::to_string(status) + ")";
            rows.push_back(lost);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.seed < b.seed; });
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    out << "sessions: " << sessions << " of " << scenario.name << " (seeds " << options.seed << ".."
        << options.seed + sessions - 1 << ") in " << jobs << " worker process"
        << (jobs == 1 ? "" : "es") << ", " << Fixed(wall) << " s wall\n";
    out << "  per session        mean       p50       p95       max\n";
    Json distribution;
    for (const auto& [key, label] : Metrics()) {
        std::vector<double> values;
        for (const auto& row : rows)
            if (row.figures.contains(key)) values.push_back(row.figures.at(key));
        const auto d = Distribute(values);
        out << "  " << std::left << std::setw(15) << label << std::right << std::setw(10)
            << Fixed(d.mean) << std::setw(10) << d.p50 << std::setw(10) << d.p95 << std::setw(10)
            << d.max << "\n";
        distribution[key] = {{"mean", d.mean}, {"p50", d.p50}, {"p95", d.p95}, {"max", d.max}};
    }
    Json failures = Json::array();
    for (const auto& row : rows) {
        if (row.ok && row.error.empty()) continue;
        std::string why = row.error;
        for (const auto& name : row.broken) why += (why.empty() ? "" : ", ") + name;
        out << "  failed session: seed " << row.seed << ": " << why
            << "  (replay: " << Replay(options, row.seed) << ")\n";
        failures.push_back({{"seed", row.seed}, {"broken", row.broken}, {"error", row.error}});
    }
    out << "  failed sessions: " << failures.size() << " of " << sessions << "\n";

    if (options.jsonFile) {
        Json doc;
        doc["format"] = "store-sim/1";
        doc["ok"] = failures.empty();
        Json block;
        block["scenario"] = scenario.name;
        block["count"] = sessions;
        block["firstSeed"] = options.seed;
        block["jobs"] = jobs;
        block["wallSeconds"] = wall;
        block["distribution"] = distribution;
        block["failures"] = failures;
        Json list = Json::array();
        for (const auto& row : rows) {
            Json item{{"seed", row.seed}, {"ok", row.ok && row.error.empty()}};
            for (const auto& [key, value] : row.figures) item[key] = value;
            list.push_back(item);
        }
        block["rows"] = list;
        doc["sessions"] = block;
        std::ofstream file(*options.jsonFile, std::ios::binary | std::ios::trunc);
        file << doc.dump(1) << "\n";
        if (!file) {
            out << "store-sim: cannot write " << *options.jsonFile << "\n";
            return 2;
        }
    }
    return failures.empty() ? 0 : 1;
}

}  // namespace store::desktop::sim

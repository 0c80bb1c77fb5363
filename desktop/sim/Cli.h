#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace store::desktop::sim {

// The most sessions and worker processes one --sessions run takes.
inline constexpr std::uint64_t kMaxSessions = 100'000;
inline constexpr std::uint64_t kMaxJobs = 256;

struct CliOptions {
    std::vector<std::string> scenarios;  // files; none: the built-in default scenario
    std::uint64_t seed = 1;
    std::optional<std::string> jsonFile;
    std::optional<std::string> htmlFile;
    // --by: the view of the --sessions table (an ad kind, "calls" or "screens"); empty: totals.
    std::string by;
    bool quiet = false;
    bool realTime = false;
    bool interactive = false;
    // --window: the playground window (when built with it); --record writes what was done in
    // it as a scenario; --window-script drives it with timed input events (for tests).
    bool window = false;
    std::optional<std::string> recordFile;
    std::optional<std::string> windowScript;
    int sessions = 0;  // 0: one ordinary run of each scenario
    int jobs = 0;      // worker processes for --sessions; 0: one per core
    // The ceiling of virtual time of a run (--max-time), in ms.
    std::int64_t maxMillis = 0;
    std::optional<std::string> maxTimeText;  // as given, for the workers and replay hints
    // --session-timeout: the wall-clock time one session may take, in ms; none: from the
    // scenario's longest virtual length.
    std::optional<double> sessionTimeoutMillis;
    // A worker of --sessions: its seeds are seed, seed+stride, ... (count of them).
    std::optional<std::string> workerSeeds;  // "FROM:COUNT:STRIDE"
};

// The output name that means the standard output; the text report then goes to standard error.
inline constexpr const char* kStandardOutput = "-";
bool WritesStandardOutput(const CliOptions& options);

// Reads the command line. Returns an exit status when the program is done (help printed: 0;
// a bad command line, explained on `err`: 2), nothing when it should run.
std::optional<int> ParseCli(int argc, const char* const* argv, CliOptions& options,
                            std::ostream& out, std::ostream& err);

}  // namespace store::desktop::sim

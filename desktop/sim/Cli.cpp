/*
 * Turns the command line into CliOptions in three steps. CLI11 parses the arguments first, leaving
 * numbers and durations as text. Ranged and Duration then convert that text and check its limits,
 * and RefuseCombinations last rejects options that conflict. The later steps report a problem by
 * throwing Refusal, which ParseCli catches and prints as one line.
 */
#include "desktop/sim/Cli.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "desktop/sim/ScenarioLimits.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/SessionsTable.h"

namespace store::desktop::sim {
namespace {

// Digits only, no sign, no spaces; nothing when out of 0..most.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t most) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is not a digit, so "12x" fails the end test.
    // "18446744073709551616", one past the largest 64-bit value, fails with a range error. An
    // empty text is refused too.
    if (text.empty() || error != std::errc() || stop != end || value > most) return std::nullopt;
    return value;
}

// A value as given, short and with its control characters escaped.
std::string Shown(const std::string& text) {
    constexpr std::size_t kMost = 40;
    // The cut comes before the escaping, so an escape sequence is never split; the result can
    // therefore be longer than 40 characters.
    return "'" + Printable(text.size() > kMost ? text.substr(0, kMost) + "..." : text) + "'";
}

// Carries a message for the user from the checks below to ParseCli, which turns it into status 2.
struct Refusal {
    std::string message;
};

// An option that was not given yields the fallback, which is not checked and may lie outside the
// range: --sessions takes at least 1 but falls back to 0, meaning no session run. leastNote is put
// right behind the lower limit in the message, as in "0 (one per core)".
std::uint64_t Ranged(const std::optional<std::string>& text, const char* option,
                     std::uint64_t least, std::uint64_t most, const char* leastNote,
                     std::uint64_t fallback) {
    if (!text) return fallback;
    const auto value = WholeNumber(*text, most);
    // Too large a number already came back as nothing from WholeNumber, so only the lower limit is
    // left to test.
    if (!value || *value < least)
        throw Refusal{std::string(option) + " takes a whole number from " + std::to_string(least) +
                      leastNote + " to " + std::to_string(most) + ", not " + Shown(*text)};
    return *value;
}

// Converts the duration parser's ScenarioError to a Refusal, the only type ParseCli catches at
// this stage, so a bad duration ends like any other bad option.
double Duration(const std::string& text, const char* option) {
    try {
        return ParseDurationOption(text, option);
    } catch (const ScenarioError& e) {
        throw Refusal{std::string(option) + " " + e.Message()};
    }
}

// Options that cannot work together are refused, never ignored.
void RefuseCombinations(const CliOptions& options) {
    // Zero means that --sessions was not given. The checks run in order and the first conflict
    // found is the only one reported.
    const bool sessions = options.sessions > 0;
    if (options.interactive && sessions)
        throw Refusal{"--interactive and --sessions do not go together"};
    if (options.interactive && options.quiet)
        throw Refusal{
            "--quiet and --interactive do not go together; the prompt shows what "
            "each line did"};
    if (sessions && options.scenarios.size() > 1)
        throw Refusal{"--sessions plays one scenario; " + std::to_string(options.scenarios.size()) +
                      " were given"};
    if (sessions && options.realTime)
        throw Refusal{"--real-time and --sessions do not go together"};
    // Either one alone may use standard output; two documents on the same stream would run into
    // each other.
    if (options.jsonFile == kStandardOutput && options.htmlFile == kStandardOutput)
        throw Refusal{
            "--json - and --html - cannot both write to standard output; give one of them a "
            "file"};
    if (options.interactive && WritesStandardOutput(options))
        throw Refusal{
            "--interactive does not go together with writing to standard output ('-'); the "
            "prompt uses it"};
    if (options.window && (options.interactive || sessions || options.quiet))
        throw Refusal{"--window does not go together with --interactive, --sessions or --quiet"};
    if (options.window && WritesStandardOutput(options))
        throw Refusal{
            "--window does not go together with writing to standard output ('-'); the "
            "timeline goes there when the window closes"};
    if ((options.recordFile || options.windowScript) && !options.window)
        throw Refusal{"--record and --window-script require --window"};
    // The check before this one has already made sure that --window is set whenever a record file
    // is.
    if (options.recordFile && options.scenarios.size() > 1)
        throw Refusal{"--record copies the one scenario played first; " +
                      std::to_string(options.scenarios.size()) + " were given"};
    // This runs even when --by was not given, so the default view must be a known one as well.
    if (!KnownView(options.by))
        throw Refusal{"--by takes " + ViewNames() + ", not " + Shown(options.by)};
    // The last seed is seed + sessions - 1. Subtracting from the maximum keeps the test itself
    // from wrapping: with 10 sessions the highest seed allowed is UINT64_MAX - 9. The test of
    // sessions must come first, because 0 - 1 would become a huge unsigned number.
    if (sessions && options.seed > UINT64_MAX - static_cast<std::uint64_t>(options.sessions - 1))
        throw Refusal{"--seed " + std::to_string(options.seed) + " with --sessions " +
                      std::to_string(options.sessions) + " runs past the last seed, " +
                      std::to_string(UINT64_MAX)};
    if (sessions && options.quiet)
        throw Refusal{
            "--quiet does not go together with --sessions, which prints its table "
            "only"};
}

}  // namespace

bool WritesStandardOutput(const CliOptions& options) {
    return options.jsonFile == kStandardOutput || options.htmlFile == kStandardOutput;
}

// Returns nothing when the program should go on, otherwise the exit status to end with: 0 after
// help, 2 after bad input. Options may be partly filled in when a status comes back.
std::optional<int> ParseCli(int argc, const char* const* argv, CliOptions& options,
                            std::ostream& out, std::ostream& err) {
    CLI::App app(
        "Plays scenarios of the store-platform layer on the desktop host (embedded JVM, Android "
        "stand-ins, simulated store SDK) on virtual time. Prints the timeline of what every "
        "thread did, a summary and the invariants; exits 1 when an invariant breaks or an "
        "expect line fails, 2 on bad input. Without SCENARIO files it plays the built-in "
        "default scenario. The scenario language is described in scenarios/README.md.",
        "store-sim");
    // Held as optional text so that CLI11 accepts whatever is written and Ranged or Duration words
    // the error. An empty optional tells an option left out from one given a bad value.
    std::optional<std::string> seed;
    std::optional<std::string> sessions;
    std::optional<std::string> jobs;
    std::optional<std::string> sessionTimeout;
    // A path that does not exist fails during parsing, before any scenario is played.
    app.add_option("SCENARIO", options.scenarios, "scenario files, played one after another")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", seed,
                   "seed of the random choices (ranges, chance blocks), 0 to 2^64-1, default 1; "
                   "the same seed gives the same output byte for byte")
        ->type_name("SEED");
    app.add_option("--json", options.jsonFile,
                   "write events, summary and invariant results as one JSON document; - writes "
                   "it to standard output and the text report to standard error");
    app.add_option("--html", options.htmlFile,
                   "write one self-contained page with the timeline as swim lanes (with "
                   "--sessions: a page of the distributions); - writes it to standard output "
                   "and the text report to standard error");
    app.add_flag("--quiet,-q", options.quiet, "print the summary and the invariants only");
    app.add_flag("--real-time", options.realTime,
                 "play at wall-clock speed (one virtual second per second)");
    app.add_flag("--interactive,-i", options.interactive,
                 "a prompt where each line is a scenario line run at the current virtual time, "
                 "plus status, run DURATION, help and quit");
    app.add_flag("--window", options.window,
                 "the playground window: the scenarios given play first, then the player plays "
                 "by hand and the side panel sets the store's answers (real time, with pause "
                 "and speed controls); needs a build with SDL2 and Dear ImGui");
    app.add_option("--record", options.recordFile,
                   "with --window: write what the player and the store panel did as a scenario "
                   "file that replays the session")
        ->type_name("FILE");
    app.add_option("--window-script", options.windowScript,
                   "with --window: input events at virtual times (clicks, keys, screenshots), "
                   "played at a fixed pace; for tests")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--max-time", options.maxTimeText,
                   "the ceiling of a run's virtual time (default 48h); a run that would pass it "
                   "is refused, or stopped there with status 2")
        ->type_name("DURATION");
    // Kept in a variable because the options below name it in needs(): giving --jobs,
    // --session-timeout or --by without --sessions is then a parse error.
    auto* sessionsOption =
        app.add_option(
               "--sessions", sessions,
               "play N seeded sessions of the scenario (seeds SEED..SEED+N-1, N from 1 to " +
                   std::to_string(kMaxSessions) + ") and print their distribution")
            ->type_name("N");
    app.add_option("--jobs,-j", jobs,
                   "worker processes for --sessions, one JVM each (default: one per core)")
        ->type_name("J")
        ->needs(sessionsOption);
    app.add_option("--session-timeout", sessionTimeout,
                   "the wall-clock time one session of --sessions may take before its worker is "
                   "ended (default: from the scenario's longest virtual length)")
        ->type_name("DURATION")
        ->needs(sessionsOption);
    app.add_option("--by", options.by,
                   "the view of the --sessions table: an ad kind (every figure of that kind), "
                   "calls (store calls by Class.method) or screens (screens reached)")
        ->type_name("VIEW")
        ->needs(sessionsOption);
    // The empty group keeps this option out of the help text, while it is still parsed like the
    // others.
    app.add_option("--worker-seeds", options.workerSeeds, "")->group("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every other parse error is a usage error.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    try {
        // The full 64-bit range is allowed, so the only limits left are those of the type; without
        // --seed the seed is 1.
        options.seed = Ranged(seed, "--seed", 0, UINT64_MAX, "", 1);
        options.sessions = static_cast<int>(Ranged(sessions, "--sessions", 1, kMaxSessions, "", 0));
        // Giving 0 is the same as leaving the option out. The casts to int here and above rely on
        // kMaxJobs and kMaxSessions fitting in an int.
        options.jobs = static_cast<int>(Ranged(jobs, "--jobs", 0, kMaxJobs, " (one per core)", 0));
        // The cast drops any fraction of a millisecond.
        options.maxMillis =
            options.maxTimeText
                ? static_cast<std::int64_t>(Duration(*options.maxTimeText, "--max-time"))
                : kDefaultMaxMillis;
        // Without the option, the field keeps the value it had when the caller passed options in.
        if (sessionTimeout)
            options.sessionTimeoutMillis = Duration(*sessionTimeout, "--session-timeout");
        // Has to follow the conversions, because it reads the sessions and seed values they set.
        RefuseCombinations(options);
    } catch (const Refusal& refusal) {
        err << "store-sim: " << refusal.message << "\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace store::desktop::sim

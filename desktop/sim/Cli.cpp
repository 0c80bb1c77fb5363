#include "desktop/sim/Cli.h"

#include <CLI/CLI.hpp>

namespace store::desktop::sim {

std::optional<int> ParseCli(int argc, const char* const* argv, CliOptions& options,
                            std::ostream& out, std::ostream& err) {
    CLI::App app(
        "Plays scenarios of the store-platform layer on the desktop host (embedded JVM, Android "
        "stand-ins, simulated store SDK) on virtual time. Prints the timeline of what every "
        "thread did, a summary and the invariants; exits 1 when an invariant breaks or an "
        "expect line fails, 2 on bad input. Without SCENARIO files it plays the built-in "
        "default scenario. The scenario language is described in scenarios/README.md.",
        "store-sim");
    app.add_option("SCENARIO", options.scenarios, "scenario files, played one after another")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", options.seed,
                   "seed of the random choices (ranges, chance blocks); the same seed gives the "
                   "same output byte for byte")
        ->default_val(1);
    app.add_option("--json", options.jsonFile,
                   "write events, summary and invariant results as one JSON document");
    app.add_option("--html", options.htmlFile,
                   "write one self-contained page with the timeline as swim lanes");
    app.add_flag("--quiet,-q", options.quiet, "print the summary and the invariants only");
    app.add_flag("--real-time", options.realTime,
                 "play at wall-clock speed (one virtual second per second)");
    app.add_flag("--interactive,-i", options.interactive,
                 "a prompt where each line is a scenario line run at the current virtual time, "
                 "plus status, run DURATION, help and quit");
    auto* sessions = app.add_option("--sessions", options.sessions,
                                    "play N seeded sessions of the scenario (seeds SEED.."
                                    "SEED+N-1) and print their distribution")
                         ->check(CLI::PositiveNumber);
    app.add_option("--jobs,-j", options.jobs,
                   "worker processes for --sessions, one JVM each (default: one per core)")
        ->check(CLI::NonNegativeNumber)
        ->needs(sessions);
    app.add_option("--worker-seeds", options.workerSeeds, "")->group("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every other parse error is a usage error.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    if (options.interactive && options.sessions > 0) {
        err << "store-sim: --interactive and --sessions do not go together\n";
        return 2;
    }
    if (options.sessions > 0 && options.scenarios.size() > 1) {
        err << "store-sim: --sessions plays one scenario; " << options.scenarios.size()
            << " were given\n";
        return 2;
    }
    if (options.realTime && options.sessions > 0) {
        err << "store-sim: --real-time and --sessions do not go together\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace store::desktop::sim

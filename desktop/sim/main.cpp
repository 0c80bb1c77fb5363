// The simulator: boots the whole desktop stack (host runtime, embedded JVM, Android stand-ins,
// simulated store SDK) with the layer on top, plays scenarios on virtual time, prints a
// timeline of what every thread did, a summary and the invariants, and exits non-zero when an
// invariant breaks.

#include <iostream>

#include "desktop/sim/Cli.h"
#include "desktop/sim/DefaultScenario.h"
#include "desktop/sim/HtmlReport.h"
#include "desktop/sim/Interactive.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/OutputFile.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/Sessions.h"
#include "desktop/sim/TextReport.h"
#include "desktop/sim/WindowEntry.h"

namespace sim = store::desktop::sim;

namespace {

// The text report goes to standard error when a document takes the standard output.
std::ostream& TextOut(const sim::CliOptions& options) {
    return sim::WritesStandardOutput(options) ? std::cerr : std::cout;
}

int Play(const sim::CliOptions& options, const std::vector<sim::Scenario>& scenarios) {
    std::ostream& text = TextOut(options);
    sim::TextStyle style;
    style.colour = sim::ColourWanted(sim::WritesStandardOutput(options) ? 2 : 1);
    style.timeline = !options.quiet;
    std::vector<sim::RunResult> runs;
    bool ok = true;
    for (const auto& scenario : scenarios) {
        sim::RunOptions run;
        run.seed = options.seed;
        run.realTime = options.realTime;
        run.maxMillis = options.maxMillis;
        runs.push_back(sim::Play(scenario, run));
        sim::PrintRun(runs.back(), text, style);
        text.flush();
        ok = ok && runs.back().Ok();
    }
    // Each output is written whole; one that fails leaves what was there and the other.
    // A document is made only when it was asked for: a long run's is large.
    const bool json =
        !options.jsonFile ||
        sim::WriteOutput(options.jsonFile, sim::JsonText(sim::DocumentJson(runs), 1) + "\n");
    const bool html = !options.htmlFile || sim::WriteOutput(options.htmlFile, sim::HtmlPage(runs));
    if (!json || !html || !sim::OutputWritten(text)) return 2;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    sim::CliOptions options;
    if (auto done = sim::ParseCli(argc, argv, options, std::cout, std::cerr)) return *done;
    try {
        // Every file is read and checked before anything runs.
        std::vector<sim::Scenario> scenarios;
        for (const auto& file : options.scenarios)
            scenarios.push_back(sim::ParseScenarioFile(file, options.maxMillis));
        if (scenarios.empty() && !options.interactive && !options.window)
            scenarios.push_back(sim::DefaultScenario());

        if (options.workerSeeds) return sim::RunWorker(options, scenarios.front(), std::cout);
        if (options.sessions > 0)
            return sim::RunSessions(options, scenarios.front(), TextOut(options));
        if (options.interactive) return sim::RunInteractive(options, scenarios);
        if (options.window) {
#ifdef STORE_SIM_WINDOW
            return sim::RunWindow(options, scenarios);
#else
            std::cerr << "store-sim: built without the window: SDL2 and Dear ImGui (libsdl2-dev, "
                         "libimgui-dev) were not found when it was built; --window is not "
                         "available\n";
            return 2;
#endif
        }
        return Play(options, scenarios);
    } catch (const std::exception& e) {
        // Bad scenario input (a ScenarioError, "file:line:column: ...") and every other fault.
        std::cerr << "store-sim: " << sim::Printable(e.what()) << "\n";
        return 2;
    }
}

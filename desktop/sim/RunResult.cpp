/*
 * Plays a scenario on a new stack and gathers what is known and judged about the run into one
 * result. Finish has to run while the stack and the runner still exist, since it reads both; the
 * result is then all that Play hands back.
 */
#include "desktop/sim/RunResult.h"

#include "desktop/host/DesktopStack.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim {

RunResult Finish(Runner& runner, const std::string& scenario, std::uint64_t seed) {
    RunResult result;
    result.scenario = scenario;
    result.seed = seed;
    // A written answer no call took: most often one written after the call it was meant for.
    for (const auto& label : StoreSimulator::UnusedAnswers())
        runner.Note("warning: the answer of " + label + " was never used" +
                    (label.find("'store login") != std::string::npos ||
                             label.find("'store adinit") != std::string::npos
                         ? " (the SDKs start once, at launch; write it before launch)"
                         : ""));
    // Read after the notes above have been made; the summary and the invariant checks both work
    // from this list.
    result.records = runner.Records();
    result.summary = Summarize(result.records);
    // Either sign is enough: the runner has stopped, or the host was asked to quit.
    result.summary.quit = runner.Stopped() || runner.Stack().Host().QuitRequested();
    result.summary.frames = runner.Frames();
    // The balance as the game's profile store has it (the game starts with some).
    result.summary.diamonds = runner.Tally().diamonds;
    // Time may pass after the last record: records up to 8000 ms and a clock at 10000 ms give
    // 10000.
    result.summary.virtualMillis = std::max(result.summary.virtualMillis, runner.NowMillis());
    RunEnd end;
    end.quit = result.summary.quit;
    end.listenerFailures = StoreSimulator::ListenerFailures();
    end.expectations = runner.Failures();
    end.consentGiven = runner.ConsentGiven();
    result.invariants = CheckInvariants(result.records, end);
    result.skipped = runner.Skipped();
    result.warnings = runner.Warnings();
    result.secrets = runner.Secrets();
    return result;
}

RunResult Play(const Scenario& scenario, const RunOptions& options) {
    // Declared before the runner that uses it, so it is destroyed after it.
    DesktopStack stack;
    Runner runner(stack, options);
    runner.Run(scenario);
    return Finish(runner, scenario.name, options.seed);
}

}  // namespace store::desktop::sim

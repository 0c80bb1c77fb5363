// The simulator: boots the whole desktop stack (host runtime, embedded JVM, Android stand-ins,
// simulated store SDK) with the layer on top, runs a scenario on virtual time, prints a
// timeline of what every thread did and a summary, and exits non-zero when an invariant breaks.

#include <iostream>
#include <string_view>

#include "desktop/host/DesktopStack.h"
#include "desktop/sim/Invariants.h"
#include "desktop/sim/Report.h"
#include "desktop/sim/Scenario.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = std::string_view(argv[1]) == "--help";
        (help ? std::cout : std::cerr)
            << "usage: store-sim\n  runs the built-in scenario and prints its timeline\n";
        return help ? 0 : 2;
    }
    try {
        store::desktop::DesktopStack stack;
        const auto game = store::desktop::RunDefaultScenario(stack);
        const auto timeline = store::desktop::Timeline(stack);
        store::desktop::PrintTimeline(timeline, std::cout);
        store::desktop::PrintSummary(stack, game, std::cout);
        const auto broken = store::desktop::BrokenInvariants(stack, game, timeline);
        for (const auto& b : broken) std::cout << "INVARIANT BROKEN: " << b << "\n";
        return broken.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "store-sim: " << e.what() << "\n";
        return 2;
    }
}

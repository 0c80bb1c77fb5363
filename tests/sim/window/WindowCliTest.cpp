// The window's options on the command line: refused combinations, and a build without it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../SimProcess.h"

namespace store::desktop::sim {
namespace {

// Runs the simulator with `--window` options it must refuse and checks how it exits: status 2 with
// the reason in the error output. Each case pairs an argument list with a fragment to find there,
// so the wording around it may change freely. The combination checks are compiled in every build,
// while `STORE_SIM_WINDOW` decides which of the other two tests exists.
struct Refused {
    std::vector<std::string> args;
    std::string message;
};

TEST(WindowCli, CombinationsThatCannotWorkAreRefusedBeforeAnythingRuns) {
    TempFolder folder;
    const auto a = folder.Write("a.scn", "launch returning\n");
    const auto b = folder.Write("b.scn", "launch returning\n");
    // Only the last case names two scenarios, hence the 2 that ends its fragment.
    const Refused cases[] = {
        {{"--record", "x.scn"}, "--record and --window-script require --window"},
        {{"--window-script", a}, "--record and --window-script require --window"},
        {{"--window", "--interactive"}, "--window does not go together with --interactive"},
        {{"--window", "--sessions", "2"}, "--window does not go together with"},
        {{"--window", "--json", "-"}, "--window does not go together with writing to standard"},
        {{"--window", "--record", "x.scn", a, b},
         "--record copies the one scenario played first; 2"},
    };
    for (const auto& refused : cases) {
        const auto exit = RunSim(refused.args);
        EXPECT_EQ(exit.status, 2) << refused.message;
        EXPECT_NE(exit.err.find(refused.message), std::string::npos) << exit.err;
        // The reason belongs in the error output alone; standard output stays empty.
        EXPECT_EQ(exit.out, "");
    }
}

#ifdef STORE_SIM_WINDOW
TEST(WindowCli, ABadScriptOrAnUnwritableRecordEndsBeforeTheWindowOpens) {
    TempFolder folder;
    const auto script = folder.Write("s.txt", "1s tap 1 2\n2s wave\n");
    // A valid script, so that the second case can fail only on its record path, whose folder `no`
    // is not created.
    const auto good = folder.Write("good.txt", "1s quit\n");
    const Refused cases[] = {
        {{"--window", "--window-script", script}, "s.txt:2: expected tap, click, press"},
        {{"--window", "--window-script", good, "--record",
          (folder.Path() / "no" / "x.scn").string()},
         "store-sim: --record: "},
    };
    for (const auto& refused : cases) {
        // No display is needed to be refused.
        const auto exit = RunSim(refused.args);
        EXPECT_EQ(exit.status, 2) << exit.err;
        EXPECT_NE(exit.err.find(refused.message), std::string::npos) << exit.err;
        // A mention of SDL would mean the window library was reached before the refusal.
        EXPECT_EQ(exit.err.find("SDL"), std::string::npos) << exit.err;
    }
}
#else
TEST(WindowCli, ABuildWithoutTheWindowSaysSo) {
    const auto exit = RunSim({"--window"});
    EXPECT_EQ(exit.status, 2);
    EXPECT_NE(exit.err.find("built without the window"), std::string::npos) << exit.err;
}
#endif

}  // namespace
}  // namespace store::desktop::sim

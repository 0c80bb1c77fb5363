// --record's scenario: the opening copied with its line numbers, the actions at their times.

#include <gtest/gtest.h>

#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/ScenarioRecorder.h"

namespace store::desktop::sim {
namespace {

TEST(ScenarioRecorder, ActionsFollowTheOpeningAtTheLinesTheyWereRunAs) {
    for (const std::string opening :
         {"store banner nofill\nlaunch returning\n", "store banner nofill\nlaunch returning"}) {
        ScenarioRecorder recorder(opening);
        EXPECT_EQ(recorder.NextLine(), 4);  // after the opening and the recorder's comment
        recorder.Add(12016, "player tap \"Menu/Shop\"");
        EXPECT_EQ(recorder.NextLine(), 5);
        recorder.End(15000);
        EXPECT_EQ(recorder.Text(),
                  "store banner nofill\nlaunch returning\n"
                  "# played by hand in store-sim --window from here\n"
                  "at 12016ms player tap \"Menu/Shop\"\nat 15000ms\n");
        // It reads back as a scenario, the action on its line.
        const auto scenario = ParseScenario(recorder.Text(), "session");
        ASSERT_EQ(scenario.statements.size(), 5u);
        EXPECT_EQ(scenario.statements[2].pos.line, 4);
    }
}

TEST(ScenarioRecorder, WithNoOpeningTheWindowsLaunchComesFirst) {
    ScenarioRecorder recorder("");
    EXPECT_EQ(recorder.NextLine(), 2);
    recorder.AddUntimed("launch first");
    recorder.Add(0, "store interstitial fill-rate 50% latency=500ms code=40218");
    EXPECT_NO_THROW(ParseScenario(recorder.Text(), "session"));
    EXPECT_EQ(recorder.Text().substr(recorder.Text().find('\n') + 1),
              "launch first\nat 0ms store interstitial fill-rate 50% latency=500ms code=40218\n");
}

}  // namespace
}  // namespace store::desktop::sim

// `until` / `for` blocks and `at` times checked when a file is read: each mistake with its line
// and column, and the blocks' virtual length counted against the run's limits.

#include <gtest/gtest.h>

#include <string>

#include "desktop/sim/ScenarioParser.h"
#include "tests/sim/ScenarioMistake.h"

namespace store::desktop::sim {
namespace {

using TimeMistake = ScenarioMistake;

class TimeMistakes : public ::testing::TestWithParam<TimeMistake> {};

TEST_P(TimeMistakes, AreRefusedWithLineAndColumn) {
    ExpectRefused(GetParam(), "t.scn");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeMistakes,
    ::testing::Values(
        // Certainly in the past: the waits before it take longer whatever is drawn.
        TimeMistake{"launch\nwait 81s\nat 30s manager ShowBanner", 3, 1,
                    "this 'at' is always in the past: the run is at 1.4min or later"},
        TimeMistake{"launch\nwait 50s..60s\nuntil 40s {\n  wait 1s\n}", 3, 1,
                    "this 'until' is always in the past"},
        TimeMistake{"launch\nrepeat 2 {\n  until 10s {\n    wait 1s\n  }\n}", 3, 3,
                    "'until' names a fixed time"},
        // A pass that can take no time would never reach the end.
        TimeMistake{"launch\nfor 30s {\n  manager ShowBanner\n}", 2, 1,
                    "every pass of this block must take virtual time"},
        TimeMistake{"launch\nfor 30s {\n  chance 50% {\n    wait 1s\n  }\n}", 2, 1,
                    "every pass of this block must take virtual time"},
        TimeMistake{"launch\nfor 30 {\n  wait 1s\n}", 2, 5, "expected a duration"},
        TimeMistake{"launch\nuntil 10s\n", 2, 10, "expected '{'"},
        // The passes count against the statements one run may take.
        TimeMistake{"launch\nfor 48h {\n  wait 1s\n  manager ShowBanner\n}", 2, 1,
                    "this could run more than 100000 statements"},
        // And the length against the virtual-time ceiling.
        TimeMistake{"launch\nwait 47h\nfor 2h {\n  wait 1min\n}", 3, 1,
                    "the run would last at least"}));

TEST(TimeBlocks, BoundTheRunByTheirTime) {
    // The last pass may start just before the end and run whole.
    const auto forBlock = ParseScenario("launch\nfor 30s {\n  wait 2s..4s\n}\n", "t.scn");
    EXPECT_DOUBLE_EQ(forBlock.mostMillis, 34'000);
    const auto untilBlock = ParseScenario("launch\nwait 10s\nuntil 1min {\n  +5s\n}\n", "t.scn");
    EXPECT_DOUBLE_EQ(untilBlock.mostMillis, 65'000);
    // An `at` that some draws reach in time is left to the run, which warns when it is late.
    EXPECT_NO_THROW(ParseScenario("launch\nwait 10s..40s\nat 30s manager ShowBanner\n", "t.scn"));
}

}  // namespace
}  // namespace store::desktop::sim

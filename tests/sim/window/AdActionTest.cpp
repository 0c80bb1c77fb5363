// `player ad close|click KIND`: the player acts on the ad on screen, as the window's
// placeholders do, on the real stack.

#include <gtest/gtest.h>

#include <string>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {
namespace {

class AdActionTest : public JvmTest {};

RunResult PlayText(const std::string& text) {
    return Play(ParseScenario(text, "ad-action"), {});
}

int Count(const RunResult& run, const std::string& method) {
    int count = 0;
    for (const auto& r : run.records)
        if (r.kind == Record::Kind::Event && r.sdk.method == method) ++count;
    return count;
}

bool Has(const RunResult& run, const std::string& text) {
    for (const auto& r : run.records)
        if (r.text.find(text) != std::string::npos) return true;
    return false;
}

const InvariantResult& Invariant(const RunResult& run, const std::string& name) {
    for (const auto& r : run.invariants)
        if (r.name == name) return r;
    throw std::out_of_range(name);
}

// The shop's rewarded video, shown at about 11.6 s on a returning launch with the splash over.
const char* const kShopVideo =
    "launch returning\n"
    "+8s player shop\n"
    "+1s player watch-video\n";

TEST_F(AdActionTest, ClosingARewardedVideoBeforeItsRewardEndsItUnrewarded) {
    const auto run = PlayText(std::string(kShopVideo) +
                              "+3s player ad close rewardVideo\n"
                              "+20s expect rewards 0\n");
    EXPECT_TRUE(run.Ok());
    EXPECT_TRUE(Has(run, "player: closes the rewardVideo ad on screen"));
    EXPECT_EQ(Count(run, "onAdClose"), 1);
    // What its play still owed is dropped: no verification, and no second close at 15.5 s.
    EXPECT_EQ(Count(run, "onRewardVerify"), 0);
    EXPECT_EQ(run.summary.kinds.at("rewardVideo").closedEarly, 1);
    EXPECT_EQ(run.summary.diamonds, 200);
}

TEST_F(AdActionTest, AClickReachesTheListenerAndTheAdPlaysOn) {
    const auto run = PlayText(std::string(kShopVideo) +
                              "+3s player ad click rewardVideo\n"
                              "+20s expect rewards 1\n");
    EXPECT_TRUE(run.Ok());
    EXPECT_EQ(Count(run, "onAdClick"), 1);
    EXPECT_EQ(Count(run, "onRewardVerify"), 1);
    EXPECT_EQ(run.summary.diamonds, 300);
}

TEST_F(AdActionTest, ASplashClosedIsSkipped) {
    const auto run = PlayText("launch returning\n+3s player ad close splash\n");
    EXPECT_TRUE(run.Ok());
    EXPECT_EQ(Count(run, "onAdSkip"), 1);
    EXPECT_EQ(Count(run, "onAdTimeOver"), 0);
}

TEST_F(AdActionTest, WithNoAdOnScreenTheStepIsImpossible) {
    // Before the show, and after the ad ended on its own.
    for (const char* text : {"launch returning\n+100ms player ad close splash\n",
                             "launch returning\n+8s player ad click splash\n"}) {
        const auto run = PlayText(text);
        EXPECT_FALSE(Invariant(run, "steps-possible").Held()) << text;
        EXPECT_TRUE(Has(run, "no splash ad is on screen")) << text;
    }
}

TEST(AdActionWords, OnlyAFullScreenAdHasACloseButton) {
    try {
        ParseScenario("launch returning\nplayer ad close banner\n", "x");
        FAIL() << "a banner was closed";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("x:2:17: expected a full-screen ad kind"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(ParseScenario("launch returning\nplayer ad click banner\n", "x"));
}

}  // namespace
}  // namespace store::desktop::sim

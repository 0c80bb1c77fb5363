// The timeline's decisions (refusals with their timers, requests the game did not make, failures
// with code and message, the login state, consent), the time blocks and the app's life
// (background, foreground, full-screen ads that take the taps), on the real desktop stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/DefaultScenario.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/TextReport.h"

namespace store::desktop::sim {
namespace {

class DecisionsTest : public JvmTest {};

std::vector<std::string> Texts(const RunResult& run, Record::Kind kind) {
    std::vector<std::string> texts;
    for (const auto& record : run.records)
        if (record.kind == kind) texts.push_back(record.text);
    return texts;
}

const Record* FindText(const RunResult& run, const std::string& part) {
    for (const auto& record : run.records)
        if (record.text.find(part) != std::string::npos) return &record;
    return nullptr;
}

RunResult PlayText(const std::string& text) {
    return Play(ParseScenario(text, "t.scn"), {});
}

TEST_F(DecisionsTest, RefusalsFailuresLoginAndConsentAreTimelineLines) {
    const auto run = Play(DefaultScenario(), {});
    const auto decisions = Texts(run, Record::Kind::Decision);
    const std::vector<std::string> expected = {
        "consent: the player agreed; the gate stored IsAgreePrivacy=1",
        "login state: asking the player to log in",
        "login state: logged in as player (uid 10086001)",
        "interstitial failed: code 40218, no ad to fill",
        "game: interstitial refused (paced): the pacing timer stood at 4.0s, it lets a request "
        "through above 5.0s",
    };
    for (const auto& line : expected)
        EXPECT_NE(std::find(decisions.begin(), decisions.end(), line), decisions.end()) << line;
    // Each refusal the summary counts has its line.
    EXPECT_EQ(std::count_if(decisions.begin(), decisions.end(),
                            [](const std::string& t) {
                                return t.find("refused (paced)") != std::string::npos;
                            }),
              run.summary.paced);
}

TEST_F(DecisionsTest, ThrottleCancelAndTheResultScreenLeftEarly) {
    const auto run = PlayText(
        "store login cancel\n"
        "store rewardVideo fill latency=700ms watches\n"
        "launch returning login\n"
        "wait 10s\n"
        "player watch-video\n"
        "+300ms player watch-video\n"
        "+20s player close-shop\n"
        "player nav songs\n"
        "+4s player song\n"
        "+2s player menu\n");
    EXPECT_NE(FindText(run, "login state: not logged in (the player cancelled the login)"),
              nullptr);
    EXPECT_NE(FindText(run,
                       "rewarded video refused (throttled): its last load was 0.3s ago, "
                       "inside the unit's fetch window"),
              nullptr);
    const Record* left =
        FindText(run,
                 "game: no interstitial asked: the result screen was left before its ad "
                 "moment");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->kind, Record::Kind::Decision);
    // The step says the screen it opens, and that screen follows.
    const Record* tap = FindText(run, "player: taps the result screen's button to the song list");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(FindText(run, "taps back-to-menu"), nullptr);
    EXPECT_TRUE(run.Ok());
}

TEST_F(DecisionsTest, ATapWaitsForTheFullScreenAdOnTopToClose) {
    // The navigation's interstitial fills after 500 ms and closes 3 s after it shows.
    const auto run = PlayText(
        "store interstitial fill play=\"show@0 close@3000\"\n"
        "launch returning\n"
        "wait 10s\n"
        "player nav songs\n"
        "+1s player song\n");
    const Record* waited = FindText(run, "player: waits 2.");
    ASSERT_NE(waited, nullptr);
    EXPECT_NE(waited->text.find("for an interstitial to close"), std::string::npos);
    const Record* closed = FindText(run, "UnifiedVivoInterstitialAdListener.onAdClose");
    const Record* song = FindText(run, "player: finishes a song");
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_GE(song->millis, closed->millis);
    EXPECT_TRUE(run.Ok());
}

TEST_F(DecisionsTest, AnAdThatNeverClosesMakesTheTapImpossible) {
    const auto run = PlayText(
        "store rewardVideo fill play=\"show@0\"\n"
        "launch returning\n"
        "wait 10s\n"
        "player watch-video\n"
        "+2s player close-shop\n");
    EXPECT_FALSE(run.Ok());
    EXPECT_NE(FindText(run,
                       "step failed: 'player close-shop' could not be done: a rewarded "
                       "video covers the screen and nothing is left to close it"),
              nullptr);
}

TEST_F(DecisionsTest, InTheBackgroundNoFrameRunsAndTheGameGetsItsRewardOnReturn) {
    DesktopStack stack;
    Runner runner(stack, {});
    runner.RunBlock(ParseScenario("launch returning\nwait 10s\nplayer watch-video\n+1s\n"
                                  "player background\n",
                                  "t.scn")
                        .statements);
    ASSERT_TRUE(runner.InBackground());
    const auto frames = runner.Frames();
    const auto paused = runner.NowMillis();
    // The video's reward (15 s after its show) and its close come while the app is away.
    runner.AdvanceBy(30'000);
    EXPECT_EQ(runner.Frames(), frames);
    EXPECT_EQ(runner.Tally().rewards, 0);
    runner.RunBlock(
        ParseScenario("player nav songs\nplayer foreground\nwait 1s\n", "u.scn").statements);
    EXPECT_FALSE(runner.InBackground());
    EXPECT_GT(runner.Frames(), frames);
    EXPECT_EQ(runner.Tally().rewards, 1);
    const auto run = Finish(runner, "t", 1);
    const Record* verify = FindText(run, "onRewardVerify");
    const Record* reward = FindText(run, "reward granted");
    const Record* resumed = FindText(run, "player: comes back to the app");
    ASSERT_NE(verify, nullptr);
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(resumed, nullptr);
    EXPECT_GT(verify->millis, paused);
    EXPECT_LT(verify->millis, resumed->millis);
    // The layer handed the reward to the game's main thread; it runs when frames do again.
    EXPECT_GE(reward->millis, resumed->millis);
    EXPECT_NE(FindText(run,
                       "step failed: 'player nav songs' could not be done: the app is in "
                       "the background"),
              nullptr);
    EXPECT_NE(FindText(run, "player: leaves the app (the activity pauses)"), nullptr);
}

TEST_F(DecisionsTest, BackgroundForComesBackAndLifecycleMistakesFailTheStep) {
    const auto run = PlayText(
        "launch returning\nwait 5s\nplayer foreground\nplayer background for 20s\n"
        "expect running\n");
    EXPECT_NE(FindText(run, "could not be done: the app is not in the background"), nullptr);
    const Record* left = FindText(run, "player: leaves the app");
    const Record* back = FindText(run, "player: comes back to the app");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(back, nullptr);
    // Time moves in frames of 1/60 s.
    EXPECT_NEAR(static_cast<double>(back->millis - left->millis), 20'000, 17);
}

TEST_F(DecisionsTest, UntilAndForStopAtTheirTimeAndALateAtWarns) {
    DesktopStack stack;
    Runner runner(stack, {});
    // Passes start at 0, 3, 6 and 9 s of the block: it ends after the fourth, at 12 s (and the
    // launch's first frame).
    runner.RunBlock(
        ParseScenario("launch returning\nfor 10s {\n  wait 3s\n}\n", "t.scn").statements);
    EXPECT_EQ(runner.NowMillis(), 12'016);
    runner.RunBlock(ParseScenario("until 30s {\n  +4s\n}\n", "t.scn").statements);
    EXPECT_EQ(runner.NowMillis(), 32'016);
    EXPECT_TRUE(runner.Warnings().empty());
    // Read on its own, this `at` cannot be known to be late; the run says it was.
    runner.RunBlock(
        ParseScenario("at 20s note \"late\"\nuntil 25s {\n  +1s\n}\n", "u.scn").statements);
    ASSERT_EQ(runner.Warnings().size(), 2u);
    EXPECT_EQ(runner.Warnings()[0],
              "u.scn:1:1: 'at 20s' came at 32.016s, after its time: the steps before it took "
              "longer");
    EXPECT_EQ(runner.Warnings()[1].rfind("u.scn:2:1: 'until 25s' came at 32.016s", 0), 0u);
    EXPECT_EQ(runner.NowMillis(), 32'016);
    const auto run = Finish(runner, "t", 1);
    EXPECT_NE(FindText(run, "warning: 'at 20s' came at 32.016s"), nullptr);
    // The report says it even without the timeline.
    std::ostringstream report;
    PrintRun(run, report, TextStyle{false, false});
    EXPECT_NE(report.str().find("\nwarning: u.scn:1:1: 'at 20s' came at 32.016s"),
              std::string::npos);
}

}  // namespace
}  // namespace store::desktop::sim

// The runner on the real desktop stack: the record order, and invariants that only a running
// stack can break.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/DefaultScenario.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JRunnable.h"

namespace store::desktop::sim {
namespace {

// Runs scenarios on a desktop stack and checks the result: the records in their order, the named
// invariants and the summary. Most tests parse a short text, hand it to Play and read the
// RunResult. The test of a failing UI action drives a Runner itself, because it has to reach into
// the stack between two steps. Times are virtual milliseconds, so exact differences can be
// compared. Violations name a place as file:line:column, so adding a line to a scenario text also
// moves the positions expected in the messages.
class RunnerTest : public JvmTest {};

// Throws on an unknown name, so a check cannot pass by finding nothing. The result refers into
// run.invariants, and the tests keep the run in a local variable for as long as they use it.
const InvariantResult& Find(const RunResult& run, const std::string& name) {
    for (const auto& r : run.invariants)
        if (r.name == name) return r;
    throw std::out_of_range(name);
}

// Returns -1 when nothing matches, which is why the index is signed. Callers must assert that it
// is not negative before casting it to size_t, where -1 would turn into a huge index.
std::ptrdiff_t IndexOf(const std::vector<Record>& records,
                       const std::function<bool(const Record&)>& match, std::size_t from = 0) {
    for (std::size_t i = from; i < records.size(); ++i)
        if (match(records[i])) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

TEST_F(RunnerTest, EachEffectFollowsItsCauseWithinOneMillisecond) {
    const auto run = Play(DefaultScenario(), {});
    ASSERT_TRUE(run.Ok());
    const auto& records = run.records;

    // The gate logs "Allow" on the main thread and then starts the SDKs: the calls the UI
    // thread makes for it share its millisecond and come after it.
    const auto allow = IndexOf(records, [](const Record& r) { return r.text == "Allow"; });
    const auto init = IndexOf(records, [](const Record& r) {
        return r.kind == Record::Kind::Call && r.sdk.method == "InitBaseSDK";
    });
    ASSERT_GE(allow, 0);
    ASSERT_GE(init, 0);
    // The two records share a millisecond, as the next check confirms, so their times cannot show
    // which came first. Their positions in the list can.
    EXPECT_LT(allow, init);
    EXPECT_EQ(records[static_cast<std::size_t>(allow)].millis,
              records[static_cast<std::size_t>(init)].millis);

    // Every ShowAD is asked for by the ready event delivered just before it, at the same time.
    int shows = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& show = records[i];
        if (show.kind != Record::Kind::Call || show.sdk.method != "ShowAD") continue;
        ++shows;
        // The inner loop does not stop at the first match, so this ends up as the latest onAdReady
        // before the show. An earlier ad's ready event would carry an older time and fail the
        // comparison.
        std::ptrdiff_t ready = -1;
        for (std::size_t j = 0; j < i; ++j)
            if (records[j].kind == Record::Kind::Event && records[j].sdk.method == "onAdReady")
                ready = static_cast<std::ptrdiff_t>(j);
        ASSERT_GE(ready, 0) << show.text;
        EXPECT_EQ(records[static_cast<std::size_t>(ready)].millis, show.millis) << show.text;
    }
    // Guards against a loop that found few or no shows and so had little to check.
    EXPECT_GE(shows, 5);

    // Time never goes back along the order.
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_LE(records[i - 1].millis, records[i].millis) << records[i].text;
}

TEST_F(RunnerTest, AnExceptionOnTheUiThreadFailsTheRunWithItsTime) {
    DesktopStack stack;
    Runner runner(stack, {});
    // The wait moves the clock to at least 1000 before anything goes wrong, which gives the
    // violation's time a lower bound to be checked against. The parsed scenario is a temporary
    // that lives until RunBlock returns.
    runner.RunBlock(ParseScenario("launch returning\nwait 1s\n", "t.scn").statements);
    // What a layer bug would do: an action on the UI thread that throws.
    stack.Activity().Call("runOnUiThread",
                          {JRunnable::Make([] { throw std::runtime_error("broken UI action"); })});
    // Gives the UI thread 100 virtual milliseconds in which to run the throwing action before the
    // run is finished and judged.
    runner.AdvanceBy(100);
    const auto run = Finish(runner, "t", 1);
    const auto& clean = Find(run, "ui-thread-clean");
    ASSERT_FALSE(clean.Held());
    // A violation stamped with the start of the run instead of the moment of the exception would
    // show less than 1000 here.
    EXPECT_GE(clean.violations.front().millis, 1000);
    EXPECT_NE(clean.violations.front().detail.find("broken UI action"), std::string::npos);
    EXPECT_FALSE(run.Ok());
}

TEST_F(RunnerTest, ATokenThatReachesALogLineBreaksTheRunAndIsHiddenInIt) {
    // The store hands out a token equal to the user id, which the layer logs.
    const auto scenario = ParseScenario(
        "store login ok user=\"p\" uid=\"777001\" token=\"777001\"\nlaunch returning login\n"
        "wait 2s\n",
        "t.scn");
    const auto run = Play(scenario, {});
    const auto& hidden = Find(run, "token-hidden");
    ASSERT_FALSE(hidden.Held());
    // The invariant may list several violations, so all of them are searched for the log line. Its
    // uid reads "<token>" because user id and token are the same text, 777001, and the violation
    // has to be masked as well.
    bool logLine = false;
    for (const auto& violation : hidden.violations)
        logLine |= violation.detail.find(
                       "log of vivo-sdk: VivoAccountLoginCallback: userName=p, "
                       "uid=<token>") != std::string::npos;
    EXPECT_TRUE(logLine);
    // Neither the texts nor the SDK arguments may still hold the value. That covers the user id
    // too, since masking goes by the text and not by the field it came from.
    for (const auto& record : run.records) {
        EXPECT_EQ(record.text.find("777001"), std::string::npos) << record.text;
        for (const auto& arg : record.sdk.args) EXPECT_EQ(arg.find("777001"), std::string::npos);
    }
}

TEST_F(RunnerTest, ATokenTheLayerKeepsToItselfBreaksNothing) {
    const auto scenario = ParseScenario(
        "store login ok user=\"p\" uid=\"777001\" token=\"secret-token\"\n"
        "launch returning login\nwait 2s\n",
        "t.scn");
    const auto run = Play(scenario, {});
    EXPECT_TRUE(Find(run, "token-hidden").Held());
    const auto login = IndexOf(run.records, [](const Record& r) {
        return r.kind == Record::Kind::Event && r.sdk.method == "onVivoAccountLogin";
    });
    ASSERT_GE(login, 0);
    // The token is the third argument of the login event. It is masked in the record although the
    // invariant holds, so a token arriving from the SDK is hidden without counting as a leak. at()
    // throws if the event has fewer arguments.
    EXPECT_EQ(run.records[static_cast<std::size_t>(login)].sdk.args.at(2), "<token>");
}

TEST_F(RunnerTest, AStepTheScreenDoesNotOfferFailsTheRunAndTheRestGoesOn) {
    const auto run = Play(ParseScenario("launch returning\nwait 1s\nplayer menu\nwait 1s\n"
                                        "expect running\n",
                                        "t.scn"),
                          {});
    const auto& steps = Find(run, "steps-possible");
    ASSERT_FALSE(steps.Held());
    // The position is that of "player menu", the third line of the scenario, starting at column 1.
    EXPECT_NE(steps.violations.front().detail.find("t.scn:3:1: 'player menu' could not be done"),
              std::string::npos);
    EXPECT_TRUE(Find(run, "expectations").Held());
    // One second was waited before the failed step and one after it, so reaching 2000 shows that
    // the run went on past the failure.
    EXPECT_GE(run.summary.virtualMillis, 2000);
}

TEST_F(RunnerTest, FailuresCountInTheRightNumberAndNameScreensByName) {
    // Two seconds into a returning launch: one InitBaseSDK_NoLogin, the splash screen.
    const auto run = Play(ParseScenario("launch returning\nwait 2s\n"
                                        "expect calls InitBaseSDK_NoLogin 2\n"
                                        "expect calls ShowAD 1\n"
                                        "expect permission-dialogs 1\n"
                                        "player nav songs\n",
                                        "t.scn"),
                          {});
    std::vector<std::string> details;
    for (const auto& v : Find(run, "expectations").violations) details.push_back(v.detail);
    // The three expect lines fail in the order they are written, so each detail can be checked by
    // its index. The failed player step is not among them, as it is reported under steps-possible.
    ASSERT_EQ(details.size(), 3u);
    EXPECT_NE(details[0].find(": 1 call of InitBaseSDK_NoLogin, expected 2"), std::string::npos)
        << details[0];
    EXPECT_NE(details[1].find(": 0 calls of ShowAD, expected 1"), std::string::npos) << details[1];
    EXPECT_NE(details[2].find(": 0 dialogs"), std::string::npos) << details[2];
    const auto& steps = Find(run, "steps-possible");
    ASSERT_FALSE(steps.Held());
    // The scenario says "songs", but the message has to give the name of the screen, SongList.
    EXPECT_NE(steps.violations.front().detail.find("no navigation button to SongList on screen"),
              std::string::npos)
        << steps.violations.front().detail;
}

TEST_F(RunnerTest, AnExpectLineThatDoesNotHoldFailsTheRunNamingItsLine) {
    // A returning launch two seconds in: balance 200, no reward, the base SDK started once
    // without login, the splash screen, no permission dialog and no report yet.
    struct Line {
        const char* text;
        bool holds;
    };
    // Most kinds of expectation appear once holding and once failing. Ranges include their ends,
    // so 100..200 holds for a balance of 200 and 201..300 just misses it. A call can be named by
    // its method alone or with its class in front. Both permission lines fail, because neither
    // answer applies before there has been a report.
    const std::vector<Line> lines = {
        {"expect diamonds 200", true},
        {"expect diamonds 0", false},
        {"expect diamonds 100..200", true},
        {"expect diamonds 201..300", false},
        {"expect rewards 0", true},
        {"expect rewards 1", false},
        {"expect calls InitBaseSDK_NoLogin 1", true},
        {"expect calls InitBaseSDK_NoLogin 2", false},
        {"expect calls VivoSDKInitializer.InitBaseSDK_NoLogin 1", true},
        {"expect calls RewardVideoADShowBridge.ShowAD 1", false},
        {"expect events onAdReady 0", true},
        {"expect events onAdReady 1..99", false},
        {"expect log \"AD SDK is initialized\"", true},
        {"expect log \"no such line anywhere\"", false},
        {"expect no-log \"no such line anywhere\"", true},
        {"expect no-log \"AD SDK is initialized\"", false},
        {"expect running", true},
        {"expect quit", false},
        {"expect screen Splash", true},
        {"expect screen Nowhere", false},
        {"expect pref IsAgreePrivacy 1", true},
        {"expect pref IsAgreePrivacy 0", false},
        {"expect permission-dialogs 0", true},
        {"expect permission-dialogs 1", false},
        {"expect permissions granted", false},
        {"expect permissions missing", false},
    };
    std::string text = "launch returning\nwait 2s\n";
    std::set<std::string> failing;  // "t.scn:LINE:1"
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += std::string(lines[i].text) + "\n";
        if (!lines[i].holds) failing.insert("t.scn:" + std::to_string(i + 3) + ":1");
    }
    const auto run = Play(ParseScenario(text, "t.scn"), {});
    std::set<std::string> failed;
    // Cuts the detail at the first colon followed by a space. The colons inside "t.scn:4:1" have
    // no space after them, so the whole position is kept.
    for (const auto& violation : Find(run, "expectations").violations)
        failed.insert(violation.detail.substr(0, violation.detail.find(": ")));
    // Comparing the sets catches both a false line that passed and a true line that failed.
    EXPECT_EQ(failed, failing);
    EXPECT_FALSE(run.Ok());
    EXPECT_TRUE(Find(run, "steps-possible").Held());
}

TEST_F(RunnerTest, ARewardedVideoClosedPastItsRewardPointEarnsItAndOneClosedBeforeDoesNot) {
    // The two store lines serve the two requests in order: the first video closes after 20 s, the
    // second after 10 s. Each request is followed by 25 s, which leaves room for the 700 ms
    // latency and the longer video before the next step.
    const auto run = Play(ParseScenario("store rewardVideo fill latency=700ms closes 20s\n"
                                        "store rewardVideo fill latency=700ms closes 10s\n"
                                        "launch returning\nwait 6s\n"
                                        "manager ShowRewardVideo\n+25s\n"
                                        "manager ShowRewardVideo\n+25s\n",
                                        "t.scn"),
                          {});
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(run.summary.rewards, 1);
    // The summary lists ads of all kinds together, so the rewarded videos are picked out first.
    // They stay in request order, which ties videos[0] to the 20 s close and videos[1] to the 10 s
    // one.
    std::vector<AdSpan> videos;
    for (const auto& ad : run.summary.ads)
        if (ad.kind == "rewardVideo") videos.push_back(ad);
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0].outcome, "rewarded");
    EXPECT_EQ(videos[1].outcome, "closed");
    // The reward comes at its point, 15 s after the show, before the close at 20 s.
    EXPECT_EQ(videos[0].ended - videos[0].shown, 20000);
    const auto verify = IndexOf(run.records, [](const Record& r) {
        return r.kind == Record::Kind::Event && r.sdk.method == "onRewardVerify";
    });
    ASSERT_GE(verify, 0);
    // The search starts at the first record and so finds the first verification. The summary
    // counts one reward in the run, and it belongs to videos[0].
    EXPECT_EQ(run.records[static_cast<std::size_t>(verify)].millis - videos[0].shown, 15000);
}

}  // namespace
}  // namespace store::desktop::sim

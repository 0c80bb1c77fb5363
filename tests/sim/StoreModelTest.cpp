// The store as a model: a fill rate drawn per load from the run's seed, written answers taken
// first and each noted when a call takes it, and answers never taken warned about at the end.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {
namespace {

class StoreModelTest : public JvmTest {};

// The seed has a fixed default, so a test that names none still draws the same answers on each
// run.
RunResult PlayText(const std::string& text, std::uint64_t seed = 1) {
    RunOptions options;
    options.seed = seed;
    return Play(ParseScenario(text, "m.scn"), options);
}

// Each visit to the song list and back asks for an interstitial twice.
std::string Loads(const std::string& store, int visits) {
    // The store lines come first, so their line numbers in the log start at 1. With 60 visits the
    // text asks for 120 loads.
    return store + "\nlaunch returning\nwait 6s\nrepeat " + std::to_string(visits) +
           " {\n  player nav songs\n  +15s player nav menu\n  +15s\n}\n";
}

struct Takes {
    int fills = 0;
    int noFills = 0;
    int shows = 0;
};

// Only answers drawn by a rate end in ": fills" or ": no fill". A written answer such as 'store
// interstitial nofill' is logged without that ending and is not counted. Shows are counted from
// the SDK calls instead, so the two can be compared.
Takes Count(const RunResult& run) {
    Takes takes;
    for (const auto& record : run.records) {
        if (record.kind == Record::Kind::Call && record.sdk.method == "ShowAD" &&
            record.sdk.className.ends_with("InterstitialADShowBridge"))
            ++takes.shows;
        if (record.kind != Record::Kind::Step ||
            !record.text.starts_with("store: interstitial LoadAD takes the answer of"))
            continue;
        if (record.text.ends_with(": fills")) ++takes.fills;
        if (record.text.ends_with(": no fill")) ++takes.noFills;
    }
    return takes;
}

// Puts time, thread and text of each record on a line. It serves as the message of a failed check
// and as the value compared between two runs.
std::string Timeline(const RunResult& run) {
    std::string text;
    for (const auto& record : run.records)
        text += std::to_string(record.millis) + " " + record.thread + " " + record.text + "\n";
    return text;
}

// An empty `text` is found in every string, so Warnings(run, "") counts all warnings.
int Warnings(const RunResult& run, const std::string& text) {
    int count = 0;
    for (const auto& record : run.records)
        if (record.kind == Record::Kind::Step && record.text.starts_with("warning: ") &&
            record.text.find(text) != std::string::npos)
            ++count;
    return count;
}

TEST_F(StoreModelTest, AHalfFillRateFillsAboutHalfTheLoadsAndTheSameSeedDrawsTheSame) {
    const auto text = Loads("store interstitial fill-rate 50% latency=200ms..800ms", 60);
    for (const std::uint64_t seed : {1u, 2u}) {
        const auto run = PlayText(text, seed);
        const auto takes = Count(run);
        const int loads = takes.fills + takes.noFills;
        // The bounds below are wide, and mean little for a handful of loads, so a minimum number
        // is required first.
        ASSERT_GE(loads, 100) << Timeline(run);
        // 120 loads at one half: within 4.4 standard deviations of 60.
        EXPECT_GE(takes.fills, loads * 3 / 10) << seed;
        // With 120 loads the two bounds are 36 and 84.
        EXPECT_LE(takes.fills, loads * 7 / 10) << seed;
        // Every fill is shown (the game shows what loads); no fill is shown nothing.
        EXPECT_EQ(takes.shows, takes.fills);
        EXPECT_EQ(Warnings(run, ""), 0) << Timeline(run);
    }
    // The same seed must repeat every time, thread and text, not just the totals. A different seed
    // must change something.
    EXPECT_EQ(Timeline(PlayText(text, 5)), Timeline(PlayText(text, 5)));
    EXPECT_NE(Timeline(PlayText(text, 5)), Timeline(PlayText(text, 6)));
}

// At 0% and 100% the draw leaves no room for chance, so exact zeros can be demanded. Five visits
// ask for ten loads, and eight are enough to pass.
TEST_F(StoreModelTest, TheEndsOfTheRateFillEveryLoadOrNone) {
    const auto none = Count(PlayText(Loads("store interstitial fill-rate 0%", 5)));
    EXPECT_EQ(none.fills, 0);
    EXPECT_GE(none.noFills, 8);
    EXPECT_EQ(none.shows, 0);
    const auto all = Count(PlayText(Loads("store interstitial fill-rate 100%", 5)));
    EXPECT_EQ(all.noFills, 0);
    EXPECT_GE(all.fills, 8);
    EXPECT_EQ(all.shows, all.fills);
}

// The rate is written above the two single answers, yet they are taken first, so priority doesn't
// follow the order in the file.
TEST_F(StoreModelTest, WrittenAnswersGoFirstOneCallEachThenTheModelDraws) {
    const auto run = PlayText(Loads(
        "store interstitial fill-rate 100%\nstore interstitial nofill\nstore interstitial nofill",
        3));
    std::vector<std::string> taken;
    for (const auto& record : run.records)
        if (record.text.starts_with("store: interstitial LoadAD takes"))
            taken.push_back(record.text);
    // Must stop the test here, since the first three entries are read by index below.
    ASSERT_GE(taken.size(), 4u);
    const std::string prefix = "store: interstitial LoadAD takes the answer of ";
    EXPECT_EQ(taken[0], prefix + "line 2 'store interstitial nofill'");
    EXPECT_EQ(taken[1], prefix + "line 3 'store interstitial nofill'");
    EXPECT_EQ(taken[2], prefix + "line 1 'store interstitial fill-rate 100%': fills");
    // The two written answers are no-fills and each later load fills at 100%, so all loads but two
    // lead to a show.
    EXPECT_EQ(Count(run).shows, static_cast<int>(taken.size()) - 2);
}

// Three answers are written and one is taken: the visit to the songs uses up the interstitial, so
// it must not be warned about.
TEST_F(StoreModelTest, AnAnswerNeverTakenIsWarnedAboutAtTheEnd) {
    const auto run = PlayText(
        "store rewardVideo nofill\nstore interstitial nofill\nlaunch returning\nwait 6s\n"
        "store login cancel\nplayer nav songs\n+15s player nav menu\n+5s\n");
    EXPECT_EQ(Warnings(run, "the answer of line 1 'store rewardVideo nofill' was never used"), 1)
        << Timeline(run);
    // The base SDK started before this was written; a phone would never ask again.
    EXPECT_EQ(Warnings(run,
                       "the answer of line 5 'store login cancel' was never used (the SDKs "
                       "start once, at launch; write it before launch)"),
              1);
    EXPECT_EQ(Warnings(run, "interstitial"), 0);
    // Together with the checks above, this shows that there is no warning beyond the two expected.
    EXPECT_EQ(Warnings(run, ""), 2);
    // The warnings come last, at the end of the run.
    EXPECT_TRUE(run.records.back().text.starts_with("warning: ")) << Timeline(run);
}

// The branch is drawn once, before the launch, and its rate of 100% or 0% then holds for the run.
// Whether there is any fill therefore tells which branch was taken.
TEST_F(StoreModelTest, AStoreRandomisedBeforeLaunchPlaysEitherBranchBySeed) {
    const auto text = Loads(
        "chance 50% {\n  store interstitial fill-rate 100%\n} else {\n"
        "  store interstitial fill-rate 0%\n}",
        2);
    // The set ends with two members only if some seeds filled and others did not. The seeds are
    // fixed, so the outcome doesn't vary between test runs.
    std::set<bool> filled;
    for (std::uint64_t seed = 1; seed <= 8; ++seed)
        filled.insert(Count(PlayText(text, seed)).fills > 0);
    EXPECT_EQ(filled.size(), 2u);
}

// Rates of 0% and 100% make the drawn answers certain. The test then checks both ends: the log
// names the answer taken, and the matching SDK event follows.
TEST_F(StoreModelTest, TheBaseSdkAnswersDrawPerCallAsWell) {
    const auto run = PlayText(
        "store adinit ok-rate 0% code=40002 msg=\"down\"\nstore login ok-rate 0%\n"
        "store realname verified-rate 100% age=12\nlaunch returning login\nwait 8s\n");
    // The lines are joined into one text and searched, so the order in which the two SDKs start
    // doesn't matter.
    std::string taken;
    bool cancelled = false;
    bool failed = false;
    for (const auto& record : run.records) {
        if (record.text.find(" takes the answer of ") != std::string::npos)
            taken += record.text + "\n";
        cancelled |=
            record.kind == Record::Kind::Event && record.sdk.method == "onVivoAccountLoginCancel";
        failed |= record.kind == Record::Kind::Event && record.sdk.method == "failed";
    }
    EXPECT_NE(taken.find("store: InitBaseSDK takes the answer of line 2 'store login ok-rate 0%': "
                         "cancels"),
              std::string::npos)
        << taken;
    EXPECT_NE(taken.find("store: InitADSDK takes the answer of line 1 'store adinit ok-rate 0% "
                         "code=40002 msg=\"down\"': fails"),
              std::string::npos)
        << taken;
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace store::desktop::sim

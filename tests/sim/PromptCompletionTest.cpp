#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/sim/PromptCompletion.h"
#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {
namespace {

using Words = std::vector<std::string>;

struct CompletionCase {
    const char* line;  // the text before the cursor
    Words matches;     // every completion, sorted
};

class PromptCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(PromptCompletion, ListsWhatTheLanguageTakesThere) {
    EXPECT_EQ(Completions(GetParam().line), GetParam().matches) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromptCompletion,
    ::testing::Values(
        CompletionCase{"sto", {"store"}}, CompletionCase{"s", {"status", "store"}},
        CompletionCase{"store inter", {"interstitial", "interstitialVideo"}},
        CompletionCase{"store interstitial ",
                       {"fill", "fill-rate", "nofill", "nullerror", "showfail"}},
        CompletionCase{"store interstitial fill ", {"latency=", "play="}},
        CompletionCase{"store banner fill play=", {}},
        CompletionCase{"launch ", {"consent=", "first", "login", "returning"}},
        CompletionCase{"player song ", {"best", "unlocked="}},
        CompletionCase{"player nav ", {"console", "menu", "online", "songs"}},
        CompletionCase{"manager ShowI",
                       {"ShowInterstitial", "ShowInterstitialAdA", "ShowInterstitialVideoAD"}},
        CompletionCase{"player console Rew", {"RewardVideoADButton"}},
        CompletionCase{"player console Init", {"InitSDKButton"}},
        CompletionCase{"expect screen M", {"MainMenu"}},
        // After a time only a command; in a block, and after ';' in it, a statement; the
        // prompt's own words only at the start of the line.
        CompletionCase{"+2s p", {"player", "pref"}}, CompletionCase{"at 5s r", {}},
        CompletionCase{"repeat 2 { man", {"manager"}}, CompletionCase{"repeat 2 { r", {"repeat"}},
        CompletionCase{"repeat 2 { player song; st", {"store"}},
        CompletionCase{"player song; st",
                       {}},  // one statement per prompt line CompletionCase{"player song st", {}},
        CompletionCase{"  r", {"repeat", "run"}}));

TEST(PromptCompletionStart, OffersEveryStatementAndPromptWord) {
    const auto all = Completions("");
    for (const char* word : {"at", "chance", "expect", "game", "help", "launch", "manager", "note",
                             "player", "pref", "quit", "repeat", "run", "status", "store", "wait"})
        EXPECT_TRUE(std::find(all.begin(), all.end(), word) != all.end()) << word;
}

// A typed line is read as in files: a time with its command is one statement, and positions
// name the prompt's line.
TEST(PromptLine, TakesATimeWithItsCommandAndNamesItsLine) {
    const Block block = ParseInteractiveLine("+30s player song", true, nullptr, 4);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].kind, Statement::Kind::Wait);
    EXPECT_EQ(block[1].pos.Text(), "prompt:4:6");
    try {
        ParseInteractiveLine("player song; player menu", true, nullptr, 2);
        FAIL() << "two statements on one prompt line";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(e.Pos().Text(), "prompt:2:14");
    }
}

}  // namespace
}  // namespace store::desktop::sim

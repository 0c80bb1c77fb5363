/*
 * Checks how scenario text becomes statements, and how it is refused. A table of bad texts runs
 * through ExpectRefused, which needs a ScenarioError at an exact line and column with a message
 * that starts as given. The tests after it parse good texts and look at the resulting statements:
 * where a launch is put in, how blocks, ranges and durations are stored, and which limits apply.
 * Whole files go through ParseScenario, and lines typed at a prompt go through
 * ParseInteractiveLine, which is told whether the game is already launched. Nothing here plays a
 * scenario.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/sim/ScenarioParser.h"
#include "tests/sim/ScenarioMistake.h"

namespace store::desktop::sim {
namespace {

using BadInput = ScenarioMistake;

// Holds no state of its own: each row of the table below becomes one test, which reads its row
// with GetParam().
class BadScenario : public ::testing::TestWithParam<BadInput> {};

// ExpectRefused compares line, column and message. The callback adds what a table row can't carry,
// the file name, and runs only once an error has been caught. It may capture the row by reference
// because it is called before ExpectRefused returns.
TEST_P(BadScenario, NamesLineColumnAndWhatWasExpected) {
    const auto& bad = GetParam();
    ExpectRefused(bad, "test.scn", [&](const ScenarioError& e) {
        EXPECT_EQ(e.Pos().file, "test.scn");
        // rfind with position 0 matches only at the very start, so this is a starts-with check.
        // For the first row, what() must begin with "test.scn:1:14: ", where column 14 is the 'f'
        // of 'fil' after "store banner ".
        EXPECT_EQ(std::string(e.what()).rfind("test.scn:" + std::to_string(bad.line) + ":" +
                                                  std::to_string(bad.column) + ": ",
                                              0),
                  0u);
    });
}

// Lines and columns count from 1, and a column counts characters, not bytes: in the row with two
// Chinese characters before 'oops', the word is at column 11, though its byte offset would give
// 15. A missing word is reported just past the end of the text, an unclosed block at its '{', and
// a bad play step inside the quoted string, at the step itself. Messages are compared as prefixes,
// so a row may stop early where the rest of the wording doesn't matter.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenario,
    ::testing::Values(
        BadInput{"store banner fil", 1, 14,
                 "expected an ad answer (fill, nofill, showfail, nullerror or fill-rate), found "
                 "word 'fil'"},
        // Store methods, play steps and fill rates are checked when the file is read.
        BadInput{"store fail Bogus", 1, 12,
                 "the store has no method 'Bogus'; expected a store SDK method"},
        BadInput{"store fail LoadAd", 1, 12,
                 "the store has no method 'LoadAd'; did you mean LoadAD?"},
        BadInput{"launch\nexpect calls InterstitialAD.ShowAD 3", 2, 14,
                 "no store class has a method 'InterstitialAD.ShowAD'; did you mean "
                 "InterstitialADShowBridge.ShowAD?"},
        BadInput{"launch\nexpect calls SplashADBridge.Show 1", 2, 14,
                 "no store class has a method 'SplashADBridge.Show'; did you mean "
                 "SplashADBridge.ShowAD?"},
        BadInput{"launch\nexpect calls Frobnicate 1", 2, 14,
                 "no store class has a method 'Frobnicate'; expected a store method"},
        BadInput{"store interstitial fill play=\"show@0 explode@100\"", 1, 38,
                 "an interstitial ad does not report 'explode'; expected show, click, close"},
        BadInput{"store splash fill play=\"show@0 close@100\"", 1, 32,
                 "a splash ad does not report 'close'; expected show, click, skip, timeover"},
        BadInput{"store banner fill play=\"show@\"", 1, 25, "play step 'show@' is not EVENT@MS"},
        BadInput{"store banner fill play=\"show@-5\"", 1, 25,
                 "play step 'show@-5' is not EVENT@MS"},
        BadInput{"store rewardVideo fill-rate 50% play=\"reward@1 boom@2\"", 1, 48,
                 "a rewardVideo ad does not report 'boom'"},
        BadInput{"store interstitial fill-rate 150%", 1, 30, "'150%' is out of range"},
        BadInput{"store interstitial fill-rate", 1, 29,
                 "expected the share of loads that fill (like 50%)"},
        BadInput{"store interstitial fill-rate 50% latency=2", 1, 42,
                 "expected a duration for 'latency'"},
        BadInput{"store banner fill-rate 50% skips 1s", 1, 28, "only a splash ad can be skipped"},
        BadInput{"store realname verified-rate 50% code=3", 1, 34,
                 "unknown setting 'code'; expected age or latency"},
        BadInput{"store login ok-rate 101%", 1, 21, "'101%' is out of range"},
        BadInput{"wait -5s", 1, 6, "'-5s' is negative; a duration is 0 or more"},
        BadInput{"chance 50% { store banner nofill }\nchance 50% { manager ShowBanner }\nlaunch", 2,
                 1, "this needs the game, which is launched only later"},
        BadInput{"# comment\nwait 5", 2, 6,
                 "expected a duration (like 2s or 500ms), found number '5'"},
        BadInput{"launch\nrepeat 3 {\n  manager ShowBanner\n", 2, 10,
                 "this block is never closed; expected '}'"},
        BadInput{"launch\n}", 2, 1, "'}' closes no block"},
        BadInput{"store login ok latency=3", 1, 24, "expected a duration for 'latency'"},
        BadInput{"store login ok colour=red", 1, 16,
                 "unknown setting 'colour'; expected latency, token, uid or user"},
        BadInput{"at 10s manager ShowBanner\nat 5s manager ShowBanner", 2, 4,
                 "'at 5s' comes before the time of an earlier 'at'"},
        BadInput{"launch\nrepeat 2 {\n  at 3s manager ShowBanner\n}", 3, 3,
                 "'at' names a fixed time"},
        BadInput{"launch\nlaunch returning", 2, 1, "a second launch"},
        BadInput{"launch\npref IsAgreePrivacy=1", 2, 1,
                 "'pref IsAgreePrivacy=1' sets up the launch"},
        BadInput{"manager ShowBanner\npref IsAgreePrivacy=1", 2, 1,
                 "'pref IsAgreePrivacy=1' sets up the launch"},
        BadInput{"store splash fill closes 2s", 1, 19, "a splash ad reports no close"},
        BadInput{"store banner fill skips 2s", 1, 19, "only a splash ad can be skipped"},
        BadInput{"wait 2s..1s", 1, 10, "the upper end of a range must not be below"},
        BadInput{"wait 2s..5", 1, 10, "both ends of a range must be durations"},
        BadInput{"note \"abc", 1, 6, "unterminated string"},
        BadInput{"store banner fill latency=3q", 1, 28, "unknown unit 'q'"},
        BadInput{"launch\nplayer tap", 2, 11, "expected the node to tap"},
        BadInput{"launch\nchance 120% {\n}", 2, 8, "a chance must be one percentage"},
        BadInput{"launch\nmanager ShowBaner", 2, 9, "expected a manager operation ("},
        BadInput{"launch $", 1, 8, "unexpected character '$'"},
        BadInput{"note \"中文\" oops", 1, 11, "unexpected word 'oops'"},
        BadInput{"launch\nexpect events \"中文\"", 2, 19,
                 "expected a number of events (a whole number)"},
        BadInput{"note \"中文\" x=", 1, 13, "expected a value after 'x='"},
        BadInput{"repeat 1.5 {\n}", 1, 8, "a repeat count must be a whole number"},
        BadInput{"store interstitial fill latency=1s latency=2s", 1, 36, "'latency' is set twice"},
        BadInput{"launch\nmanager ShowBanner {", 2, 20, "unexpected '{'"},
        BadInput{"launch\nexpect calls LoadAD", 2, 20,
                 "expected a number of calls (a whole number)"},
        BadInput{"launch\nmanager ShowBanner\nlaunch", 3, 1, "a second launch"},
        BadInput{"frobnicate", 1, 1, "expected a command (launch, pref, store, player,"},
        // One plain sentence each, control characters shown escaped.
        BadInput{"note \"a\" \"b\"", 1, 10,
                 "unexpected string \"b\"; the command is complete before it"},
        BadInput{"launch\nexpect rewards", 2, 15,
                 "expected a number of rewards (a whole number) after 'expect rewards'"},
        BadInput{"launch\nplayer nav \"a\x07z\"", 2, 12,
                 "expected a navigation target (menu, songs, online or console), found string "
                 "\"a\\x07z\""},
        BadInput{"note \"\\\x01\"", 1, 7, "unknown escape '\\\\x01'"},
        BadInput{"store login ok user=12..13", 1, 21,
                 "expected a word or a string for 'user', found number '12..13'"},
        BadInput{"launch\nexpect diamonds 3000000000", 2, 17,
                 "'3000000000' is out of range; a whole number here may be at most 2147483647"},
        // Limits.
        BadInput{"repeat 100001 {\n}", 1, 8, "a repeat count may be at most 100000"},
        BadInput{"repeat 2..100001 {\n}", 1, 8, "a repeat count may be at most 100000"},
        BadInput{"wait 1000000000000001ms", 1, 6, "'1000000000000001' is too large"},
        BadInput{"wait 1000000000000h", 1, 6, "'1000000000000h' is too long"},
        BadInput{"store banner fill latency=-2s", 1, 27,
                 "'-2s' is negative; a duration is 0 or more"},
        BadInput{"launch\nnote \"\xe4\xb8\xad\xe4\xb8\"", 2, 8, "this byte is not UTF-8 text"},
        BadInput{"note \"\xc0\xaf\"", 1, 7, "this byte is not UTF-8 text"},
        BadInput{"launch\nrepeat 2 { repeat 60000 { note x } }", 2, 1,
                 "this could run more than 100000 statements"},
        BadInput{"launch\nwait 10h\nat 50h", 3, 1,
                 "the run would last at least 50h of virtual time, past the ceiling of 48h"}));

// The limit must count open blocks, not lines or characters, so the same depth is tried with
// newlines and with spaces as separators. kMaxNesting itself is still accepted, and one more is
// refused.
TEST(ScenarioParser, NestingStopsAtItsLimitOnOneLineAndOnMany) {
    // Builds a launch, then `depth` opened repeats, then as many closing braces. Depth 2 with a
    // space gives "repeat 1 { repeat 1 { } } " after the launch line. Each repeat runs once, so
    // the nesting limit is reached without nearing the limit on statements run.
    auto nested = [](int depth, const char* separator) {
        std::string text = "launch\n";
        for (int i = 0; i < depth; ++i) text += std::string("repeat 1 {") + separator;
        for (int i = 0; i < depth; ++i) text += std::string("}") + separator;
        return text;
    };
    EXPECT_NO_THROW(ParseScenario(nested(kMaxNesting, "\n"), "x"));
    EXPECT_NO_THROW(ParseScenario(nested(kMaxNesting, " "), "x"));
    EXPECT_THROW(ParseScenario(nested(kMaxNesting + 1, "\n"), "x"), ScenarioError);
    // Far past the depth that once overflowed the stack.
    EXPECT_THROW(ParseScenario(nested(100'000, "\n"), "x"), ScenarioError);
    // substr(7) drops the leading "launch\n", which is seven characters. With `true` the game
    // counts as launched, so a launch left in the text would be refused for that reason and the
    // test would no longer prove the nesting limit.
    EXPECT_THROW(ParseInteractiveLine(nested(kMaxNesting + 1, " ").substr(7), true), ScenarioError);
}

// The second login sits inside a repeat and gives only a uid. It shows that a uid by itself adds
// no entry to the list.
TEST(ScenarioParser, KnowsTheSecretsOfEveryLoginAnswerBeforeAnythingRuns) {
    // A token written in the file is known when the file is read. One the store makes itself
    // (from the uid, when no token is given) is not in the file; the runner hides it from the
    // moment the answer is given (RecordSourcesTest).
    const auto scenario = ParseScenario(
        "store login ok token=\"abc\"\nrepeat 2 {\n  store login ok uid=\"7\"\n}\n", "x");
    // The whole vector is compared, so an extra entry, such as the uid "7", would fail the test as
    // surely as a missing token.
    EXPECT_EQ(scenario.secrets, (std::vector<std::string>{"abc"}));
    std::vector<std::string> secrets;
    // A prompt line has no scenario object to carry its secrets, so they come back through the
    // optional pointer. The token is unquoted here and quoted above; both forms must be recorded.
    ParseInteractiveLine("store login ok token=xyz", false, &secrets);
    EXPECT_EQ(secrets, (std::vector<std::string>{"xyz"}));
}

// Without a third argument the ceiling is 48h, so a wait of 49h is refused while the text is being
// read, before any run.
TEST(ScenarioParser, ALimitOfVirtualTimeIsRaisedOnRequest) {
    EXPECT_THROW(ParseScenario("launch\nwait 49h\n", "x"), ScenarioError);
    // The ceiling is given in milliseconds: 50 times 3,600,000 is 180,000,000, which leaves room
    // for the 176,400,000 of a 49h wait.
    EXPECT_NO_THROW(ParseScenario("launch\nwait 49h\n", "x", 50LL * 3'600'000));
    // A range that passes the ceiling only at some draws is left to the run.
    EXPECT_NO_THROW(ParseScenario("launch\nwait 1h..100h\n", "x"));
}

// Returns the single statement of a block and reports a failure if there are more. The reference
// points into `block`, so the parsed statements must stay alive while it is used.
const Statement& Only(const Block& block) {
    EXPECT_EQ(block.size(), 1u);
    return block.front();
}

// A text without a launch gets one just before the first statement that needs the running game.
// Store answers, prefs and notes don't need it and stay in front; prefs have to, since a pref
// after the launch is refused.
TEST(ScenarioParser, PutsTheLaunchBeforeTheFirstStatementThatNeedsTheGame) {
    const auto scenario = ParseScenario(
        "store banner fill\npref Volume=3\nnote \"hi\"\nmanager InitSDK\n+2s manager ShowBanner\n",
        "x.scn");
    const auto& s = scenario.statements;
    // Five lines give seven statements: the launch is added, and "+2s manager ShowBanner" is split
    // into a wait and a command.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].command.category, BoundCommand::Category::Store);
    EXPECT_EQ(s[1].command.category, BoundCommand::Category::Setup);
    EXPECT_EQ(s[2].command.category, BoundCommand::Category::Note);
    EXPECT_EQ(s[3].command.category, BoundCommand::Category::Launch);
    // An added launch has this source text instead of a line from the file, which lets the tests
    // tell it from one that was written.
    EXPECT_EQ(s[3].source, "launch first");
    EXPECT_EQ(s[4].command.category, BoundCommand::Category::Manager);
    EXPECT_EQ(s[5].kind, Statement::Kind::Wait);
    // Durations are stored in milliseconds, so +2s becomes 2000.
    EXPECT_EQ(s[5].amount.lo, 2000);
    EXPECT_EQ(s[6].source, "manager ShowBanner");
    // The scenario's name is the file name without its extension.
    EXPECT_EQ(scenario.name, "x");
}

// Whether a block needs the game depends on what is inside it, in both branches and at every
// depth. Here the else branch hides a store command within a repeat, and the whole chance still
// stays ahead of the launch.
TEST(ScenarioParser, AStoreRandomisedByChanceStaysBeforeTheLaunch) {
    const auto s = ParseScenario(
                       "chance 50% {\n  store interstitial nofill\n} else {\n"
                       "  repeat 2 { store interstitial fill latency=1s..2s }\n}\n"
                       "manager InitSDK\n",
                       "x")
                       .statements;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, Statement::Kind::Chance);
    EXPECT_EQ(s[1].source, "launch first");
    EXPECT_EQ(s[2].source, "manager InitSDK");
    // A chance that needs the game is where the launch goes.
    const auto t = ParseScenario("chance 50% { manager InitSDK }\n", "x").statements;
    // The launch goes in front of the whole chance, not inside it. Inside, the game would start
    // only when that branch was drawn.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].source, "launch first");
    EXPECT_EQ(t[1].kind, Statement::Kind::Chance);
}

// The store line doesn't need the game, yet it stays after the launch because the order as written
// is kept. A size of 2 also shows that no second launch was added.
TEST(ScenarioParser, KeepsAnExplicitLaunchWhereItIs) {
    const auto s = ParseScenario("launch returning login\nstore banner fill\n", "x").statements;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].command.category, BoundCommand::Category::Launch);
    EXPECT_EQ(s[1].command.category, BoundCommand::Category::Store);
}

// Inside a block, statements may be parted by ';' or by a newline, and an else may follow the
// closing brace on its line. Each block is one statement of the outer list, with its contents in
// `body` and, for a chance, `orElse`.
TEST(ScenarioParser, ReadsBlocksRangesAndSeparators) {
    const auto s = ParseScenario(
                       "launch\n"
                       "repeat 2..5 { manager ShowBanner; +1.5s }\n"
                       "chance 30% {\n  wait 100ms..2s\n} else {\n  wait 1min\n}\n",
                       "x")
                       .statements;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].kind, Statement::Kind::Repeat);
    // For a repeat, lo and hi are the smallest and largest count, both as written.
    EXPECT_EQ(s[1].amount.lo, 2);
    EXPECT_EQ(s[1].amount.hi, 5);
    ASSERT_EQ(s[1].body.size(), 2u);
    EXPECT_EQ(s[1].body[1].kind, Statement::Kind::Wait);
    // A "+1.5s" with no command after it is a wait by itself. The fraction survives because the
    // value is kept as 1500 milliseconds.
    EXPECT_EQ(s[1].body[1].amount.lo, 1500);
    EXPECT_EQ(s[2].kind, Statement::Kind::Chance);
    // A chance keeps its percentage as written, 30 and not 0.3.
    EXPECT_EQ(s[2].amount.lo, 30);
    EXPECT_EQ(Only(s[2].body).amount.lo, 100);
    EXPECT_EQ(Only(s[2].body).amount.hi, 2000);
    EXPECT_EQ(Only(s[2].orElse).amount.lo, 60000);
}

// The table refuses 'at' within a repeat. This covers the second block of a chance, which is
// stored apart from the first and so needs its own check.
TEST(ScenarioParser, AtInAnElseBlockIsRefused) {
    EXPECT_THROW(ParseScenario("launch\nchance 30% {\n} else {\n  at 1min\n}\n", "x"),
                 ScenarioError);
}

// The carriage return before each newline must count as part of the line end. Otherwise it would
// stick to 'launch' or follow the note as a stray character.
TEST(ScenarioParser, ReadsCrLfFilesAndEscapes) {
    const auto s =
        ParseScenario("launch\r\nnote \"say \\\"hi\\\" \\\\ there\"\r\n", "x").statements;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].source, "note \"say \"hi\" \\ there\"");
}

// The flag says whether the game is already running, because a single line can't show that. It
// decides whether a launch or a pref is still allowed.
TEST(ScenarioParser, PromptLinesTakeOneStatementAndKnowTheLaunch) {
    // A block counts as one statement however much it holds, while two commands joined by ';' are
    // two and are refused.
    EXPECT_EQ(ParseInteractiveLine("repeat 3 { manager ShowBanner }", true).size(), 1u);
    EXPECT_THROW(ParseInteractiveLine("manager ShowBanner; manager ShowBanner", true),
                 ScenarioError);
    EXPECT_THROW(ParseInteractiveLine("launch", true), ScenarioError);
    EXPECT_THROW(ParseInteractiveLine("pref A=1", true), ScenarioError);
    EXPECT_NO_THROW(ParseInteractiveLine("launch returning", false));
}

TEST(ScenarioParser, EveryShippedFormOfTheCommandsBinds) {
    const char* text = R"(
store login ok user="a" uid="1" token="t" latency=300ms
store login cancel latency=1s
store login logout code=3
store realname verified age=20
store realname unverified age=12 latency=10ms
store realname fails
store adinit ok
store adinit fails code=40001 msg="x"
store adinit nullerror
store exit confirm latency=800ms
store exit cancel
store exit none
store splash fill skips 1s
store banner fill ignores
store interstitial fill clicks 1s closes 2s
store interstitialVideo nofill code=1 msg="m"
store rewardVideo showfail
store nativeTemplate nullerror latency=5ms
store rewardVideo fill play="show@0 reward@100 close@200"
store fail ShowAD msg="boom"
store interstitial fill-rate 50%
store rewardVideo fill-rate 20%..80% latency=200ms..2s closes 5s code=7 msg="none"
store splash fill-rate 100% play="show@0 timeover@10"
store login ok-rate 90% latency=100ms..1s
store realname verified-rate 70% age=10..30
store adinit ok-rate 95% code=40001 msg="down"
launch returning login consent=7
player back
player tap "SDK/Canvas/Loading" x=10 y=20
player exit confirm after=2s
player permission android.permission.CAMERA grant after=1s
manager InitSDK
game grant-reward
expect diamonds 0..100
expect calls SplashADBridge.LoadAD 1
expect events onAdReady 0
expect log "x"
expect no-log "y"
expect quit
expect running
expect screen Launch
note "done"
)";
    EXPECT_NO_THROW(ParseScenario(text, "all.scn"));
}

}  // namespace
}  // namespace store::desktop::sim

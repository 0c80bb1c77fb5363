// A bounded, seeded fuzz run: random and mutated scenario files end in a ScenarioError or in
// a run, never in a crash, another exception or a hang. The same seed makes the same files,
// so a failure names the file that can be replayed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/Random.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {
namespace {

// Makes 400 scenario texts from one seeded generator, has the parser judge each, and plays the
// first of those it accepts. A quarter are random words of the language, a quarter random bytes
// and half are shipped scenarios with a few edits. The generator is passed by reference through
// all the helpers, so the order of draws decides what each file holds: one draw more or less in a
// helper changes the files that follow. A refusal with a message and a finished run are both good
// endings; other exceptions and slow checks are failures.
constexpr int kFiles = 400;
constexpr int kRuns = 20;                      // of the files that parse, played on the stack
// Three minutes, given both to the parser and to each run, so the two work with the same limit. A
// word such as "3h" in the vocabulary lies far beyond it.
constexpr std::int64_t kRunCeiling = 180'000;  // virtual ms

// Whole keywords are mixed with pieces that are wrong on purpose: a lone quote, an unknown escape,
// 150%, a name with nothing after its equals sign, and a byte that cannot occur in UTF-8. The run
// of twenty nines is larger than a 64-bit integer can hold. Words are picked by index, so adding
// or moving one changes the files that the seed produces.
const std::vector<std::string> kVocabulary = {"launch",
                                              "returning",
                                              "first",
                                              "login",
                                              "repeat",
                                              "chance",
                                              "else",
                                              "wait",
                                              "at",
                                              "+1s",
                                              "{",
                                              "}",
                                              ";",
                                              "\n",
                                              "=",
                                              "#",
                                              "\"",
                                              "\"text\"",
                                              "\"\\q\"",
                                              "2s",
                                              "500ms",
                                              "1.5min",
                                              "3h",
                                              "1..3",
                                              "2s..5s",
                                              "30%",
                                              "150%",
                                              "-1",
                                              "0",
                                              "99999999999999999999",
                                              "1e30",
                                              "..",
                                              "store",
                                              "banner",
                                              "interstitial",
                                              "rewardVideo",
                                              "fill",
                                              "nofill",
                                              "watches",
                                              "closes",
                                              "latency=",
                                              "player",
                                              "manager",
                                              "ShowBanner",
                                              "InitSDK",
                                              "ShowRewardVideo",
                                              "expect",
                                              "diamonds",
                                              "log",
                                              "no-log",
                                              "note",
                                              "pref",
                                              "IsAgreePrivacy=1",
                                              "game",
                                              "grant-reward",
                                              "x=",
                                              "\xff",
                                              "\xe4\xb8\xad",
                                              "\x01",
                                              "\r",
                                              "\t",
                                              " ",
                                              "  "};

// Between includes its upper end, hence the size less one. Each pick costs one draw.
std::string Pick(Random& random) {
    return kVocabulary[static_cast<std::size_t>(
        random.Between(0, static_cast<std::int64_t>(kVocabulary.size()) - 1))];
}

std::vector<std::string> ShippedTexts() {
    std::vector<std::string> texts;
    // Looks in the one directory without going into subdirectories. STORE_SCENARIOS is a macro
    // that the build has to define.
    for (const auto& entry : std::filesystem::directory_iterator(STORE_SCENARIOS)) {
        if (entry.path().extension() != ".scn") continue;
        // Binary mode keeps the bytes as they are, so line endings are not converted and the
        // mutations start from the same text on each platform.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    std::sort(texts.begin(), texts.end());  // one order on every file system
    return texts;
}

// Works on its own copy and applies one to three edits, each to the result of the one before, so
// damage can pile up in one place.
std::string Mutate(std::string text, Random& random) {
    const int edits = static_cast<int>(random.Between(1, 3));
    for (int i = 0; i < edits; ++i) {
        // The position may equal the size, one past the last byte. erase, insert and substr accept
        // that, but indexing for a change does not, which is why case 0 checks it first.
        const auto at =
            static_cast<std::size_t>(random.Between(0, static_cast<std::int64_t>(text.size())));
        switch (random.Between(0, 5)) {
            case 0:  // a byte changed to any byte
                if (at < text.size()) text[at] = static_cast<char>(random.Between(0, 255));
                break;
            case 1:  // a stretch removed
                // The length may run past the end; erase then stops there, as does substr in the
                // case below.
                text.erase(at, static_cast<std::size_t>(random.Between(1, 40)));
                break;
            case 2:  // a stretch doubled
                // substr makes a copy before the text is changed, so inserting the string into
                // itself is well defined.
                text.insert(at, text.substr(at, static_cast<std::size_t>(random.Between(1, 200))));
                break;
            case 3:  // a word of the language put in
                text.insert(at, " " + Pick(random) + " ");
                break;
            case 4:  // blocks opened
                // Up to 50 blocks open in one place without closing, which tests how the parser
                // copes with deep nesting and a missing end.
                text.insert(at, std::string(static_cast<std::size_t>(random.Between(1, 50)), '{'));
                break;
            default:  // a digit run made long
                // From 20 nines on, the number no longer fits in 64 bits, so overflow in a count
                // or a duration has to be handled as well.
                text.insert(at, std::string(static_cast<std::size_t>(random.Between(1, 30)), '9'));
                break;
        }
    }
    return text;
}

// The space after each word keeps neighbours apart, so "latency=" is left without a value, while
// the "\n" among the words breaks the text into lines.
std::string Words(Random& random) {
    std::string text;
    const auto count = random.Between(1, 300);
    for (std::int64_t i = 0; i < count; ++i) text += Pick(random) + " ";
    return text;
}

std::string Bytes(Random& random) {
    // The length may be 0, so an empty file is among the possible inputs. Zero bytes can occur
    // too, which the string holds because it keeps its own length.
    std::string text(static_cast<std::size_t>(random.Between(0, 2000)), '\0');
    for (auto& c : text) c = static_cast<char>(random.Between(0, 255));
    return text;
}

class ScenarioFuzz : public JvmTest {};

TEST_F(ScenarioFuzz, RandomAndMutatedFilesEndInAnErrorOrARunNeverACrashOrAHang) {
    const auto shipped = ShippedTexts();
    // Stops the test here, because the index below is taken modulo this size and would divide by
    // zero.
    ASSERT_FALSE(shipped.empty());
    Random random(20'260'101);
    std::vector<Scenario> parsed;
    int refused = 0;
    for (int i = 0; i < kFiles; ++i) {
        std::string text;
        // Remainder 0 gives words, 1 gives bytes, and 2 and 3 both give a mutated scenario, so 200
        // of the 400 files start from a text that was shipped.
        switch (i % 4) {
            case 0:
                text = Words(random);
                break;
            case 1:
                text = Bytes(random);
                break;
            default:
                text = Mutate(shipped[static_cast<std::size_t>(i) % shipped.size()], random);
                break;
        }
        // Real time, not the virtual clock of the runs: it measures how long the parser itself
        // takes. The text is made before this point and does not count.
        const auto started = std::chrono::steady_clock::now();
        try {
            // The file's number goes into its name, so it shows up wherever the scenario's name is
            // reported.
            parsed.push_back(
                ParseScenario(text, "fuzz-" + std::to_string(i) + ".scn", kRunCeiling));
        } catch (const ScenarioError& e) {
            ++refused;
            // A refusal has to be usable: it must say something, and its line must not be
            // negative.
            EXPECT_FALSE(e.Message().empty()) << "file " << i;
            EXPECT_GE(e.Pos().line, 0) << "file " << i;
        } catch (const std::exception& e) {
            // Reports the failure and carries on, so one bad file does not hide others later in
            // the sequence.
            ADD_FAILURE() << "file " << i << " ended in " << e.what();
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                  2.0)
            << "file " << i << " took long to check";
    }
    // Both sides were reached: most files are refused, some run.
    EXPECT_GT(refused, kFiles / 2);
    EXPECT_GE(parsed.size(), static_cast<std::size_t>(kRuns)) << refused << " refused";

    std::cout << "fuzz: " << kFiles << " files, " << refused << " refused, " << parsed.size()
              << " parsed, the first " << kRuns << " of them played\n";
    // The size is tested again because the check above records a failure without ending the test.
    for (std::size_t i = 0; i < parsed.size() && i < static_cast<std::size_t>(kRuns); ++i) {
        RunOptions options;
        // Each run gets a seed of its own taken from its position, so its random choices are the
        // same each time it is played.
        options.seed = i;
        options.maxMillis = kRunCeiling;
        try {
            const auto run = Play(parsed[i], options);
            // The run is not required to be Ok, since a random scenario may well expect things
            // that do not hold. It has to reach the point where its invariants were judged.
            EXPECT_FALSE(run.invariants.empty()) << parsed[i].name;
        } catch (const ScenarioError& e) {
            // The ceiling, reached by a drawn value.
            EXPECT_NE(e.Message().find("ceiling"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace store::desktop::sim

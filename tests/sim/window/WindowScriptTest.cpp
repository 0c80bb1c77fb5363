// --window-script's lines: read whole before the window opens, a bad line named.

#include <gtest/gtest.h>

#include <fstream>

#include "../SimProcess.h"
#include "desktop/sim/window/WindowScript.h"

namespace store::desktop::sim::window {
namespace {

// Writes small scripts to a temporary folder and reads them with `ReadWindowScript`. A valid
// script is checked through the fields of the steps it returns; each bad one must throw a
// `std::runtime_error` whose text names the file and line.
TEST(WindowScript, ReadsEachStepWithItsTime) {
    TempFolder folder;
    const auto file = folder.Write("s.txt",
                                   "# a comment\n"
                                   "1s tap 720 900\n"
                                   "1500ms press apply##banner\n"
                                   "2s node Menu/ShopPopup/WatchVideo\n"
                                   "2s key escape\n"
                                   "3s shot a b.png\n"
                                   "4s quit\n");
    const auto steps = ReadWindowScript(file);
    // Seven lines give six steps, as the comment line yields none.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].millis, 1000);
    EXPECT_EQ(steps[0].x, 720);
    EXPECT_EQ(steps[0].y, 900);
    EXPECT_EQ(steps[1].text, "apply##banner");
    EXPECT_EQ(steps[2].verb, "node");
    // The text of `shot` runs to the end of the line, so a file name may hold a space.
    EXPECT_EQ(steps[4].text, "a b.png");
    EXPECT_EQ(steps[4].line, 6);
}

TEST(WindowScript, ABadLineIsNamed) {
    TempFolder folder;
    const std::pair<const char*, const char*> cases[] = {
        {"soon tap 1 2\n", "s.txt:1: "},
        {"1s tap 1\n", "s.txt:1: tap takes two numbers"},
        {"1s key enter\n", "s.txt:1: key takes escape, backspace or space"},
        {"1s jump\n", "s.txt:1: expected tap, click, press, node, key, shot or quit, found 'jump'"},
        {"2s quit\n1s quit\n", "s.txt:2: the time goes back"},
        {"1s press\n", "s.txt:1: press needs its word"},
    };
    for (const auto& [text, message] : cases) {
        const auto file = folder.Write("s.txt", text);
        try {
            ReadWindowScript(file);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace store::desktop::sim::window

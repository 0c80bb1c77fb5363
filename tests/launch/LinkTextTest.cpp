/*
 * Taps points on nodes of one loaded screen and checks which event LinkText runs and what it logs.
 * The fixture registers the components, loads the screen and steps one frame; each tap then
 * returns just the log lines it caused, while Target keeps the arguments its events delivered.
 * Link rectangles read as x, y, width, height, and a link's position in the text picks the entry
 * of the event list with the same index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/host/LayerComponents.h"
#include "desktop/runtime/DesktopHost.h"

namespace store::desktop {
namespace {

// Writes a log line when a link's event reaches it, so the order against LinkText's own
// line shows.
class Target : public Component {
  public:
    void Opened(const std::string& what) {
        opened.push_back(what);
        LogInfo("opened " + what);
    }
    std::vector<std::string> opened;
};

// Three links laid out side by side; two events, the second of them empty.
constexpr const char* kTerms = R"({"screen": "Terms", "nodes": [
  {"name": "Target", "components": [{"type": "Target"}]},
  {"name": "Terms",
   "rich": {"text": "阅读<link>《用户协议》</link><link>《隐私政策》</link><link>《儿童条款》</link>",
            "links": [{"text": "《用户协议》", "rect": [100, 500, 200, 50]},
                      {"text": "《隐私政策》", "rect": [300, 500, 200, 50]},
                      {"text": "《儿童条款》", "rect": [500, 500, 200, 50]}]},
   "components": [{"type": "LinkText", "fields": {"onLinkClicked": [
       {"node": "Target", "component": "Target", "call": "Opened", "arg": "agreement"},
       null]}}]},
  {"name": "Elsewhere", "rich": {"text": "<link>more</link>",
                                 "links": [{"text": "more", "rect": [0, 0, 10, 10]}]}},
  {"name": "Borrowing", "keep": true, "components": [{"type": "LinkText", "fields": {
       "uiText": "Elsewhere", "onLinkClicked": [
           {"node": "Target", "component": "Target", "call": "Opened", "arg": "more"}]}}]},
  {"name": "Plain", "components": [{"type": "LinkText"}]}]})";

class LinkTextTest : public ::testing::Test {
  protected:
    LinkTextTest() {
        // Both types are registered before the screen is loaded, because the screen text creates
        // components by these names.
        RegisterLayerComponents(host.Components());
        host.Components().Register<Target>("Target").Operation("Opened", &Target::Opened);
        host.Runtime().ChangeScreenText(kTerms);
        host.Step(0.1);
        // Shared ownership keeps Target readable after a screen change has destroyed its node,
        // which is not marked "keep".
        target = std::static_pointer_cast<Target>(
            host.Runtime().FindComponent<Target>("Target", "Target")->shared_from_this());
    }
    // Log lines with their levels, written by one tap.
    std::vector<std::string> TapAt(const char* node, Vec2 at) {
        // Lines from loading or an earlier tap would otherwise be counted as this tap's.
        host.Log().Clear();
        host.Tap(node, at);
        host.Step(0.1);
        std::vector<std::string> lines;
        for (const auto& line : host.Log().Lines())
            lines.push_back(std::string(LevelName(line.level)) + " " + line.text);
        return lines;
    }
    std::vector<std::string> Opened() { return target->opened; }

    DesktopHost host;
    std::shared_ptr<Target> target;
};

using Lines = std::vector<std::string>;

TEST_F(LinkTextTest, ATapBesideEveryLinkDoesNothing) {
    // The first point has a fitting height but lies left of x = 100, where the first link starts;
    // the second is within that link's width but below its bottom edge, 500 + 50 = 550.
    EXPECT_EQ(TapAt("Terms", {50, 520}), Lines{});
    EXPECT_EQ(TapAt("Terms", {150, 560}), Lines{});
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkTextTest, ALinkRunsItsEventThenLogsItsText) {
    EXPECT_EQ(TapAt("Terms", {150, 520}), (Lines{"info opened agreement", "info 《用户协议》"}));
    EXPECT_EQ(Opened(), Lines{"agreement"});
}

TEST_F(LinkTextTest, ALinkWithAnEmptyEventRunsNothingAndStillLogsItsText) {
    // x = 350 lies in the second link, 300 to 500, whose entry is null.
    EXPECT_EQ(TapAt("Terms", {350, 520}), Lines{"info 《隐私政策》"});
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkTextTest, TheThirdLinkOfTwoEventsIsAWarning) {
    // x = 550 hits link index 2, while the list ends at index 1. The warning replaces the line
    // with the link's text.
    EXPECT_EQ(TapAt("Terms", {550, 520}), Lines{"warning No event assigned for link index: 2"});
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkTextTest, ATextOfAnotherNodeIsHitTestedWhenSet) {
    // Borrowing has no text of its own, so the point is tested against the links of Elsewhere.
    EXPECT_EQ(TapAt("Borrowing", {5, 5}), (Lines{"info opened more", "info more"}));
}

TEST_F(LinkTextTest, WithoutATextATapSaysSo) {
    EXPECT_EQ(TapAt("Plain", {5, 5}), Lines{"info No UI Text set"});
}

// The borrowed text went with a screen change while the component lived on (its node is
// kept): the tap is an error naming the field, and nothing runs.
TEST_F(LinkTextTest, ATextThatIsGoneIsAnErrorNamingTheField) {
    host.Runtime().ChangeScreenText(R"({"screen": "Next", "nodes": [{"name": "Other"}]})");
    // Without this check, a text that survived the change could make the test fail for another
    // reason.
    ASSERT_EQ(host.Runtime().FindNode("Elsewhere"), nullptr);
    EXPECT_EQ(TapAt("Borrowing", {5, 5}),
              Lines{"error LinkText.uiText: the node \"Elsewhere\" is gone (destroyed with its "
                    "screen); nothing done with it"});
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
}  // namespace store::desktop

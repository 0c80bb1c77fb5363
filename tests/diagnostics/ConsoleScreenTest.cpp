// The console's screen data: it loads on the desktop stack beside the kept manager, and each
// of its ten buttons, pressed by node name, runs its operation.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ConsoleFixture.h"
#include "storelayer/sdk/ConstantValue.h"

namespace store::Script::Test {
namespace {

using desktop::StoreSimulator;

// Starts on a launch screen that holds only the manager, then switches to the real console screen
// file, so the tests cover the shipped data rather than an inline screen.
class ConsoleScreenTest : public testing::StackTest {
  protected:
    void SetUp() override {
        StackTest::SetUp();
        OpenStack(R"({"screen": "Launch", "nodes": [
            {"name": "SDK", "keep": true, "components": [{"type": "VivoSDKManager"}]}]})");
        // Runs before the screen change so the ad units exist when the ad buttons are pressed. It
        // also counts as the first InitADSDK call in the button test.
        VivoSDKManager::Instance().InitSDK();
        // The manager's node is marked keep, so it outlives this change; the step that follows
        // lets the new screen load before a test looks up its nodes.
        stack_->Runtime().ChangeScreenFile(STORE_CONSOLE_SCREEN);
        stack_->Step();
    }

    void Press(const std::string& button) {
        stack_->Runtime().Tap(button);
        stack_->Step();  // the tap
        stack_->Step();  // the display refresh after it
    }
    std::string Display() { return stack_->Runtime().GetNode("ConsoleText").Text()->Text(); }
    std::string PostId() { return stack_->Runtime().GetNode("ADPostIDInput").Input()->Text(); }
};

TEST_F(ConsoleScreenTest, TheScreenLoadsBesideTheManagerWithTheConsoleBound) {
    EXPECT_EQ(stack_->Runtime().ScreenName(), "Console");
    // An assertion that stops the test, because the pointer is dereferenced below.
    ASSERT_NE(stack_->Runtime().FindComponent<TestAD>("Console", "TestAD"), nullptr);
    EXPECT_NE(VivoSDKManager::TryInstance(), nullptr);
    auto* console = stack_->Runtime().FindComponent<TestAD>("Console", "TestAD");
    // These compare object identity, not text: each field must refer to the very display or input
    // that its named node carries.
    EXPECT_EQ(console->txt_info.Get(), stack_->Runtime().GetNode("ConsoleText").Text());
    EXPECT_EQ(console->input_ADPostID.Get(), stack_->Runtime().GetNode("ADPostIDInput").Input());
    EXPECT_EQ(console->input_AppID.Get(), stack_->Runtime().GetNode("AppIDInput").Input());
    EXPECT_EQ(console->input_APPSercet.Get(), stack_->Runtime().GetNode("AppSecretInput").Input());

    // Ten buttons, each bound to another of the ten operations.
    std::ifstream file(STORE_CONSOLE_SCREEN);
    // Reads the raw file instead of the live nodes, since the binding of each button is checked as
    // written in the data.
    const auto data = nlohmann::json::parse(file);
    std::set<std::string> calls;
    int buttons = 0;
    // Held in a std::function captured by reference so that the lambda can call itself for
    // children. A node without components or children yields an empty array and adds nothing.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        for (const auto& component : node.value("components", nlohmann::json::array())) {
            if (component["type"] != "Button") continue;
            ++buttons;
            EXPECT_EQ(component["fields"]["onClick"]["component"], "TestAD");
            calls.insert(component["fields"]["onClick"]["call"].get<std::string>());
        }
        for (const auto& child : node.value("children", nlohmann::json::array())) visit(child);
    };
    for (const auto& node : data["nodes"]) visit(node);
    EXPECT_EQ(buttons, 10);
    // The set drops duplicates, so it complements the count: if two buttons shared one operation,
    // buttons would still be 10 but calls would hold 9 names and the comparison would fail.
    EXPECT_EQ(calls, (std::set<std::string>{"OnClickClearInfo", "OnClickGetPermission",
                                            "OnClickInitSDK", "OnClickShowSplashAD",
                                            "OnClickIntersitialAD", "OnClickShowInterVideoAD",
                                            "OnClickBannerAD", "OnClickShowRewardedVideoAD",
                                            "OnClickJumpGameCenter", "OnClickRealName"}));
}

// All presses act on one console in one test, so text, call counts and the post id carry over from
// case to case. Reordering the table can break its expectations.
TEST_F(ConsoleScreenTest, EachButtonPressedByNameRunsItsOperation) {
    const std::string bridge = "com.my.vivos.sdk.bridge.";
    const std::string initializer = bridge + "VivoSDKInitializer";
    struct Case {
        const char* button;
        std::function<void()> check;
    };
    // An ad button: one load of its bridge class, and the post id field showing `postId`.
    const auto loads = [this, &bridge](const char* bridgeClass, std::string_view postId) {
        // The returned check runs long after loads has returned, so it copies bridgeClass and
        // postId; bridge is taken by reference because it lives until the test ends. A count of 1
        // holds because only one button loads through each bridge class.
        return [this, &bridge, bridgeClass, postId] {
            EXPECT_EQ(StoreCalls(bridge + bridgeClass, "LoadAD"), 1);
            EXPECT_EQ(PostId(), postId);
        };
    };
    const std::vector<Case> cases = {
        {"InitSDKButton",
         [&] {
             // Compares only the ending, as earlier text may stand before it.
             EXPECT_TRUE(Display().ends_with("按钮-初始化SDK\n按钮-初始化SDK结束\n"));
             // One call comes from SetUp and one from this press.
             EXPECT_EQ(StoreCalls(initializer, "InitADSDK"), 2);
         }},
        {"SplashADButton", loads("SplashADBridge", ConstantValue::vivo_SplashAD)},
        {"InterstitialADButton", loads("InterstitialADShowBridge", ConstantValue::vivo_InterAD)},
        {"InterVideoADButton",
         loads("InterstitialVideoADShowBridge", ConstantValue::vivo_InterVideoAD)},
        {"BannerADButton", loads("BannerADShowBridge", ConstantValue::vivo_BannerAD)},
        // The post id field is left as the banner test wrote it.
        {"RewardVideoADButton", loads("RewardVideoADShowBridge", ConstantValue::vivo_BannerAD)},
        {"GameCenterButton",
         [&] {
             EXPECT_TRUE(Display().ends_with("跳转游戏中心(暂时无效)\n"));
             EXPECT_EQ(StoreCalls(initializer, "JumpGameCenter"), 1);
         }},
        {"RealNameButton",
         [&] {
             EXPECT_TRUE(Display().ends_with("跳转实名认证（需要接入登陆）\n"));
             EXPECT_EQ(StoreCalls(initializer, "RealNameInfo"), 1);
         }},
        {"GetPermissionButton", [] {}},  // checked below: nothing changes
        {"ClearInfoButton", [&] { EXPECT_EQ(Display(), "\n"); }},
    };
    // No ad gets ready while the buttons are pressed, so only the presses act.
    for (auto kind : {desktop::SimAdKind::Splash, desktop::SimAdKind::Interstitial,
                      desktop::SimAdKind::InterstitialVideo, desktop::SimAdKind::Banner,
                      desktop::SimAdKind::RewardVideo})
        StoreSimulator::AnswerAdFill(kind, 100000, "");
    // The three snapshots are taken before the press because the display, log and call list all
    // accumulate; only a comparison with the earlier state can show that a press did nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string display = Display();
        const std::size_t logLines = stack_->Log().Lines().size();
        const std::size_t calls = StoreSimulator::Calls().size();
        Press(c.button);
        // Ad loads are requested through the UI thread, so the counts are read only once it is
        // idle; otherwise a LoadAD call might not be recorded yet.
        stack_->AwaitUiIdle();
        c.check();
        // Handled here rather than in the table because the check lambdas are built before the
        // loop and cannot see its snapshots.
        if (std::string(c.button) == "GetPermissionButton") {
            EXPECT_EQ(Display(), display);
            EXPECT_EQ(stack_->Log().Lines().size(), logLines);
            EXPECT_EQ(StoreSimulator::Calls().size(), calls);
        }
    }
    // Covers the whole log, so an error during SetUp or any of the presses fails the test too.
    EXPECT_EQ(stack_->Log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace store::Script::Test

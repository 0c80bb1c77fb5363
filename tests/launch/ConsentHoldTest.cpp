#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/launch/LaunchFixture.h"

namespace store::testing {
namespace {

using Calls = std::vector<std::string>;

constexpr const char* kHeld =
    "store SDK calls are held until the player agrees to the privacy policy";

// A console's buttons, as code: every manager operation that reaches the store.
class ConsoleLike : public Component {
  public:
    void Start() override {
        auto& manager = VivoSDKManager::Instance();
        manager.InitSDK();
        manager.ExitGame();
        manager.RealNameInfo();
        manager.JumpGameCenter();
    }
};

// A later screen with its own manager (a duplicate, which removes itself) and a console.
constexpr std::string_view kSecondScreen = R"({"screen": "Second", "nodes": [
  {"name": "OtherSDK", "components": [{"type": "VivoSDKManager"}]},
  {"name": "Console", "components": [{"type": "ConsoleLike"}]}]})";

struct Path {
    const char* name;
    std::function<void(desktop::DesktopStack&)> walk;
    friend std::ostream& operator<<(std::ostream& out, const Path& p) { return out << p.name; }
};

class ConsentHoldTest : public LaunchTest, public ::testing::WithParamInterface<Path> {};

// Whatever the player or the game does while the consent panel waits, the store hears
// nothing: the manager's store calls are held from the moment the first screen exists.
TEST_P(ConsentHoldTest, NoStoreCallWhileTheConsentPanelWaits) {
    StartStack();
    Stack().Host().Components().Register<ConsoleLike>("ConsoleLike");
    Stack().Runtime().ChangeScreenText(kGateScreen);
    Stack().RunFor(0.5);
    GetParam().walk(Stack());
    Stack().RunFor(5.0);
    desktop::StoreSimulator::AwaitIdle();

    EXPECT_EQ(StoreCalls(), Calls{});
    EXPECT_EQ(VivoSDKManager::Instance().AD_BannerAD, nullptr);  // no ad units either
    EXPECT_EQ(Lines("弹出，退出引导"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConsentHoldTest,
    ::testing::Values(Path{"BackKeyLater",
                           [](desktop::DesktopStack& stack) {
                               stack.Host().PressBackKey();
                               stack.Step();
                           }},
                      Path{"FramesForAMinute",
                           [](desktop::DesktopStack& stack) { stack.RunFor(60.0); }},
                      Path{"AConsoleCallingTheManager",
                           [](desktop::DesktopStack& stack) {
                               stack.Runtime().AddComponent<ConsoleLike>(
                                   stack.Runtime().GetNode("SDK"), "ConsoleLike");
                               stack.Step();
                           }},
                      Path{"ASecondScreen",
                           [](desktop::DesktopStack& stack) {
                               stack.Runtime().ChangeScreenText(kSecondScreen);
                               stack.RunFor(1.0);
                           }}),
    [](const auto& param) { return std::string(param.param.name); });

// The back key on the waiting consent screen closes the app, as Android's back key does on an
// app's first screen: one info line, no store call, no error, nothing stored; also when it is
// pressed before the gate's first step.
TEST_F(ConsentHoldTest, TheBackKeyBeforeConsentClosesTheApp) {
    const double waits[] = {0.0, 2.0};  // seconds the panel waits before the press
    for (const double wait : waits) {
        SCOPED_TRACE(wait);
        StartStack();
        if (wait == 0.0) Stack().Host().PressBackKey();
        Stack().Runtime().ChangeScreenText(kGateScreen);
        Stack().RunFor(wait);
        if (wait > 0.0) Stack().Host().PressBackKey();
        Stack().Step();
        desktop::StoreSimulator::AwaitIdle();
        EXPECT_TRUE(Stack().Host().QuitRequested());
        EXPECT_EQ(StoreCalls(), Calls{});
        EXPECT_EQ(Lines("Back key before the player agreed to the privacy policy: the app closes"),
                  1u);
        EXPECT_EQ(Stack().Host().Log().Count(LogLevel::Error), 0u);
        EXPECT_EQ(StoredConsent(), std::nullopt);
    }
}

TEST_F(ConsentHoldTest, TheHeldCallsSayWhy) {
    StartStack();
    Stack().Host().Components().Register<ConsoleLike>("ConsoleLike");
    Stack().Runtime().ChangeScreenText(kGateScreen);
    Stack().Step();
    Stack().Runtime().ChangeScreenText(kSecondScreen);
    Stack().Step();
    EXPECT_EQ(Lines(std::string("VivoSDKManager.InitSDK: ") + kHeld), 1u);
    EXPECT_EQ(Lines(std::string("弹出退出引导-异常: ") + kHeld), 1u);
    EXPECT_EQ(Lines(std::string("调用防沉迷: ") + kHeld), 1u);
    EXPECT_EQ(Lines(std::string("跳转 跳转游戏中心: ") + kHeld), 1u);
    EXPECT_EQ(StoreCalls(), Calls{});
}

// The other side of the hold: once the player agrees, the back key asks for the store's exit
// dialog and the app stays until the player confirms there.
TEST_F(ConsentHoldTest, ConsentLetsTheStoreCallsGo) {
    Launch();
    Stack().Step();
    Tap("Privacy/Main/Allow");
    Stack().Step();
    Stack().Host().PressBackKey();
    Stack().Step();
    EXPECT_EQ(StoreCalls(), (Calls{"VivoSDKInitializer.InitBaseSDK_NoLogin",
                                   "VivoSDKInitializer.InitADSDK", "VivoSDKInitializer.ExitGame"}));
    EXPECT_EQ(Lines("弹出，退出引导"), 1u);
    EXPECT_FALSE(Stack().Host().QuitRequested());  // the store's dialog asks the player first
}

// With consent stored there is nothing to hold: a back key on the very first frame asks the
// store for its exit dialog.
TEST_F(ConsentHoldTest, StoredConsentHoldsNothing) {
    StoreConsent(1);
    StartStack();
    Stack().Host().PressBackKey();
    Stack().Runtime().ChangeScreenText(kGateScreen);
    Stack().Step();
    const Calls calls = StoreCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "VivoSDKInitializer.ExitGame"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "VivoSDKInitializer.InitADSDK"), 1);
}

}  // namespace
}  // namespace store::testing

#include "desktop/sim/Scenario.h"

#include <string_view>
#include <thread>

#include "desktop/storesim/StoreSimulator.h"
#include "platform/Callback.h"
#include "sdk/VivoSDKManager.h"

namespace store::desktop {
namespace {

// The first screen: the manager in login mode, its loading text and the native ad's slot.
constexpr std::string_view kLaunchScreen = R"({"screen": "Launch", "nodes": [
    {"name": "SDK", "keep": true, "components": [{"type": "VivoSDKManager", "fields": {
        "loginAndRealName": true, "trect": "SDK/Canvas/NativeSlot",
        "loadingTxt": "SDK/Canvas/Loading"}}],
     "children": [{"name": "Canvas", "uiRoot": {"scale": 3.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 400]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]}]})";

void ScriptTheStore() {
    StoreSimulator::AnswerLogin("player", "10086001", "token-not-for-logs", 300);
    StoreSimulator::AnswerRealName(true, 18, 200);
    StoreSimulator::AnswerAdInitSuccess(100);
    StoreSimulator::AnswerExitCancel(800);
    StoreSimulator::AnswerExitConfirm(800);
    StoreSimulator::AnswerAdFill(SimAdKind::Splash, 400, "show@0 timeover@5000");
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 300, "show@0");
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 500, "show@0 close@2500");
    StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no ad to fill", 600);
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 500, "show@0 click@1000 close@1500");
    StoreSimulator::AnswerAdFill(SimAdKind::NativeTemplate, 400, "show@0");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 reward@15000 close@15500");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 close@4000");
}

}  // namespace

GameState RunDefaultScenario(DesktopStack& stack) {
    GameState game;
    const auto mainThread = std::this_thread::get_id();
    // The shop's reward: made once, passed with every request, as the game does.
    const Callback<> reward([&game, mainThread] {
        game.diamonds += 100;
        ++game.rewardsGranted;
        if (std::this_thread::get_id() != mainThread) ++game.rewardsOffMainThread;
    });

    stack.Runtime().ChangeScreenText(kLaunchScreen);
    stack.Step();
    ScriptTheStore();
    auto& manager = VivoSDKManager::Instance();

    // Consent found: the SDKs start, and two seconds later the splash ad.
    manager.InitSDK();
    stack.RunFor(2.0);
    manager.ShowSplash();
    stack.RunFor(6.0);

    // Results and menus: a banner, then navigation taps that ask for interstitials.
    manager.ShowBanner();
    manager.ShowInterstitialAdA();  // accepted: more than 5 s since the start
    stack.RunFor(1.0);
    manager.ShowBanner();  // the banner's window is still open
    stack.RunFor(2.0);
    manager.ShowInterstitialAdA();  // refused: 3 s after the last one
    stack.RunFor(3.0);
    manager.ShowInterstitialAdA();  // accepted; this one fails and falls back to a native ad
    stack.RunFor(6.0);
    manager.ShowInterstitialAdA();  // accepted and shown
    stack.RunFor(4.0);

    // The shop: watch a video for diamonds, tap again while it loads, then one closed early.
    manager.ShowTxt();
    manager.ShowRewardVideo(reward);
    stack.RunFor(1.0);
    manager.ShowTxt();
    manager.ShowRewardVideo(reward);  // inside the throttle: refused, no diamonds
    stack.RunFor(20.0);
    manager.ShowTxt();
    manager.ShowRewardVideo(reward);
    stack.RunFor(6.0);

    manager.JumpGameCenter();
    stack.RunFor(1.0);
    stack.Host().PressBackKey();  // the player backs out, then thinks again
    stack.RunFor(2.0);
    stack.Host().PressBackKey();  // and this time confirms
    stack.RunFor(2.0);
    return game;
}

}  // namespace store::desktop

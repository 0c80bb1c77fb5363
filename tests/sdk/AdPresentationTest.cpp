/*
 * Drives the manager's ad requests against a scripted store and checks what reaches the bridge
 * classes, the log and the game's callbacks. A test first scripts the store's answer for one kind
 * of ad, then makes the request through Manager(), lets time pass with Run and reads the recorded
 * calls and log lines. The script has to be in place before time runs, since that is when the
 * answers arrive. Two pieces of state decide whether a request is accepted: the manager's
 * intervalTime, which paces interstitials, and a unit's load window, which lasts FETCH_TIME_OUT
 * milliseconds. Recorded calls and log lines add up over a test, so later expectations include
 * earlier requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/platform/UIRect.h"
#include "storelayer/sdk/ConstantValue.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/StackTest.h"

namespace store {
namespace {

using desktop::SdkCall;
using desktop::SimAdKind;
using desktop::StoreSimulator;

// The manager with its loading text and the native ad's slot: a 300 x 100 rectangle at
// pivot (540, 1600) under a UI root of scale 2, on the host's 1080 x 2340 screen.
constexpr std::string_view kScreen = R"({"screen": "Game", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager", "fields": {
        "FETCH_TIME_OUT": 3000, "trect": "Canvas/NativeSlot", "loadingTxt": "Canvas/Loading"}}]},
    {"name": "Canvas", "uiRoot": {"scale": 2.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 1600]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]})";

class AdPresentationTest : public testing::StackTest {
  protected:
    // InitSDK creates the ad units here, so a test body starts with one start-up already in the
    // log. A test that calls InitSDK again gets new units and has to fetch its pointers from the
    // manager afresh.
    void SetUp() override {
        StackTest::SetUp();
        OpenStack(kScreen);
        Manager().InitSDK();
        stack_->Step();
    }

    // Calls of one ad bridge class: "LoadAD", "ShowAD", ... in order.
    static std::vector<std::string> BridgeCalls(std::string_view bridgeClass) {
        std::vector<std::string> methods;
        // Compares the full class name, so the interstitial and interstitial video bridges are
        // never mixed up. The whole record is read on each call: a vector taken earlier is a
        // snapshot and does not grow.
        for (const auto& call : StoreSimulator::Calls())
            if (call.className == "com.my.vivos.sdk.bridge." + std::string(bridgeClass))
                methods.push_back(call.method);
        return methods;
    }
    // Returns int so that expectations can compare it with plain int literals and loop counters
    // without a signed/unsigned mismatch.
    static int Count(const std::vector<std::string>& methods, std::string_view method) {
        return static_cast<int>(std::count(methods.begin(), methods.end(), std::string(method)));
    }
};

// The timeout changes from the screen's 3000 to 4500 between two InitSDK calls. Finding 4500 on
// all six units shows that InitSDK reads the field each time it creates them.
TEST_F(AdPresentationTest, CreateAdsMakesSixUnitsWithTheManagersTimeoutOncePerInit) {
    EXPECT_EQ(Lines("AD SDK Bridge 创建完毕"), 1u);
    // Holds a shared pointer to the first unit, not just its address. While it lives, the new unit
    // cannot be allocated in the same place, so the inequality below really means a different
    // object.
    auto firstBanner = Manager().AD_BannerAD;
    Manager().FETCH_TIME_OUT = 4500;
    Manager().InitSDK();
    EXPECT_EQ(Lines("AD SDK Bridge 创建完毕"), 2u);
    EXPECT_NE(Manager().AD_BannerAD, firstBanner);
    const std::vector<ADBridge*> units = {
        Manager().AD_SplashAD.get(),       Manager().AD_BannerAD.get(),
        Manager().AD_InterstitialAD.get(), Manager().AD_InterstitialVideoAD.get(),
        Manager().AD_RewardVideoAD.get(),  Manager().AD_NativeTemplateAD.get()};
    for (ADBridge* unit : units) {
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->fetchTimeout.load(), 4500);
    }
}

// The limit is exclusive: exactly 5.0 is refused and leaves intervalTime as it was, while 5.1 is
// accepted and sets it back to 0.
TEST_F(AdPresentationTest, InterstitialPacingRefusesAtFiveSecondsAndAcceptsAbove) {
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 100, "");
    // Written directly instead of being reached with Run, because adding up frame times would not
    // land exactly on the boundary.
    Manager().intervalTime = 5.0f;
    Manager().ShowInterstitialAdA();
    EXPECT_FLOAT_EQ(Manager().intervalTime, 5.0f);
    Manager().intervalTime = 5.1f;
    Manager().ShowInterstitialAdA();
    EXPECT_FLOAT_EQ(Manager().intervalTime, 0.0f);
    stack_->AwaitUiIdle();
    // The line is logged for the refused request too, so two requests give two lines but a single
    // LoadAD. No ShowAD is expected in the list, because no time is run for the 100 ms fill to
    // arrive.
    EXPECT_EQ(Lines("ShowAd"), 2u);
    EXPECT_EQ(BridgeCalls("InterstitialADShowBridge"), std::vector<std::string>{"LoadAD"});
    EXPECT_EQ(Lines("TestAD:OnClickIntersitialAD:开始加载IntersitialAD广告,PostID:" +
                    std::string(ConstantValue::vivo_InterAD)),
              1u);
}

// Here intervalTime grows through Run alone. The 10 s wait admits the first request, which resets
// it; 3 s later it is still not above 5, so the second request is refused.
TEST_F(AdPresentationTest, TwoInterstitialRequestsThreeSecondsApart) {
    Run(10.0);
    Manager().ShowInterstitialAdA();
    Run(3.0);
    Manager().ShowInterstitialAdA();
    stack_->AwaitUiIdle();
    EXPECT_EQ(Lines("ShowAd"), 2u);
    EXPECT_EQ(Count(BridgeCalls("InterstitialADShowBridge"), "LoadAD"), 1);
}

// Each accepted request's ad is shown once when it is ready, the first one included.
TEST_F(AdPresentationTest, EveryAcceptedInterstitialIsShownOnceWhenReady) {
    // Times in the script are milliseconds. The ad is ready 500 ms after the load and closes 1000
    // ms after that, so a round is over at 1.5 s, within the 2 s run below. The 6 s before each
    // request clears the 5 s pacing limit.
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 500, "show@0 close@1000");
    for (int request = 1; request <= 3; ++request) {
        Run(6.0);
        Manager().ShowInterstitialAdA();
        Run(2.0);
        const auto calls = BridgeCalls("InterstitialADShowBridge");
        EXPECT_EQ(Count(calls, "LoadAD"), request);
        EXPECT_EQ(Count(calls, "ShowAD"), request) << "after request " << request;
    }
    // Nothing piled up on the unit's fields.
    EXPECT_TRUE(Manager().AD_InterstitialAD->onAdReadyCallback.IsEmpty());
    EXPECT_TRUE(Manager().AD_InterstitialAD->onAdFailedCallback.IsEmpty());
}

// The interstitial fails at 300 ms and the native ad it falls back to needs another 400 ms, so the
// whole chain ends about 0.7 s into the 3 s run.
TEST_F(AdPresentationTest, AFailedInterstitialFallsBackToOneNativeAdOnTheMainThread) {
    StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no fill", 300);
    StoreSimulator::AnswerAdFill(SimAdKind::NativeTemplate, 400, "show@0");
    Run(6.0);
    Manager().ShowInterstitialAdA();
    Run(3.0);

    const auto fallback = LinesStartingWith("x:");
    ASSERT_EQ(fallback.size(), 1u);
    // The slot of 300 x 100 at scale 2 covers 600 x 200 pixels, centred on the pivot. Its left
    // edge is 540 - 300 = 240. The pivot's y counts from the bottom of the screen and the result
    // from the top, so the top edge is 2340 - 1600 - 100 = 640.
    EXPECT_EQ(fallback[0].text, "x:240y:640");
    EXPECT_EQ(fallback[0].thread, "main");

    std::vector<SdkCall> nativeLoads;
    for (const auto& call : StoreSimulator::Calls())
        if (call.method == "LoadAD" && call.className.ends_with("NativeTemplateADShowBridge"))
            nativeLoads.push_back(call);
    ASSERT_EQ(nativeLoads.size(), 1u);
    ASSERT_GE(nativeLoads[0].args.size(), 4u);
    EXPECT_EQ(nativeLoads[0].args[2], "1");  // videoPolicy
    // Left, top, width and height: the same position as in the log line, with the size already
    // scaled.
    EXPECT_EQ(nativeLoads[0].args[3], "[240, 640, 600, 200]");
    EXPECT_EQ(Lines("AdReady"), 1u);
    EXPECT_EQ(Lines("onAdShow"), 1u);
    EXPECT_EQ(Count(BridgeCalls("NativeTemplateADShowBridge"), "ShowAD"), 1);
    EXPECT_EQ(Count(BridgeCalls("InterstitialADShowBridge"), "ShowAD"), 0);
}

// With the 3000 ms timeout, the request at 1 s falls into the first load's window and is refused
// with a log line. It must add no load and also no second show once the first ad is ready.
TEST_F(AdPresentationTest, BannerThrottleAndOneShowPerRequest) {
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 200, "show@0");
    Manager().ShowBanner();
    Run(1.0);
    Manager().ShowBanner();  // inside the 3000 ms window
    EXPECT_EQ(Lines("TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载"), 1u);
    Run(1.0);
    EXPECT_EQ(Count(BridgeCalls("BannerADShowBridge"), "LoadAD"), 1);

    // Requests spread over time: one load and one show each.
    for (int k = 2; k <= 4; ++k) {
        // This wait alone is longer than the 3 s window, so requests 2 to 4 are accepted. With the
        // first one that makes four loads and four shows.
        Run(3.5);
        Manager().ShowBanner();
        Run(1.0);
    }
    const auto calls = BridgeCalls("BannerADShowBridge");
    EXPECT_EQ(Count(calls, "LoadAD"), 4);
    EXPECT_EQ(Count(calls, "ShowAD"), 4);
}

TEST_F(AdPresentationTest, HandlersOthersPutOnAUnitStayAndServeEveryLoad) {
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 200, "show@0");
    int othersReady = 0;
    Manager().AD_BannerAD->onAdReadyCallback +=
        Callback<JObjectRef>([&](const JObjectRef&) { ++othersReady; });
    // The two requests are 4 s apart, so both are accepted and both ads become ready. The foreign
    // handler runs once for each, and the final size of 1 shows that the manager's own handling
    // leaves nothing behind on the field.
    for (int k = 0; k < 2; ++k) {
        Manager().ShowBanner();
        Run(4.0);
    }
    EXPECT_EQ(othersReady, 2);
    EXPECT_EQ(Manager().AD_BannerAD->onAdReadyCallback.Size(), 1u);
}

// The reward depends on the verification event, not on the video being shown or closed. Both cases
// share one manager, so each must outlast the 3 s window before the next one starts.
TEST_F(AdPresentationTest, RewardIsGrantedOncePerVerificationOnTheMainThread) {
    struct Case {
        const char* name;
        const char* play;
        int rewards;
    };
    const Case cases[] = {
        {"watched to the end", "show@0 reward@3000 close@3500", 1},
        {"closed before verification", "show@0 close@1000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 300, c.play);
        int rewards = 0;
        // Stays false once a single grant comes from another thread. In the case without a reward
        // it is trivially true, and the count is what matters there.
        bool onMain = true;
        const auto mainThread = std::this_thread::get_id();
        Callback<> reward([&] {
            ++rewards;
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        Manager().ShowRewardVideo(reward);
        Run(1.0);
        Manager().ShowRewardVideo(reward);  // inside the window: refused, grants nothing
        // The log keeps the refusals of earlier cases, so the expected count is the case's
        // position plus one: 1 for the first, 2 for the second. The subtraction works because c is
        // a reference into the array; a copy would break it.
        EXPECT_EQ(
            Lines("TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载"),
            static_cast<std::size_t>(&c - cases + 1));
        Run(6.0);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_TRUE(onMain);
    }
    // Two accepted requests: two loads, one show each.
    const auto calls = BridgeCalls("RewardVideoADShowBridge");
    EXPECT_EQ(Count(calls, "LoadAD"), 2);
    EXPECT_EQ(Count(calls, "ShowAD"), 2);
}

// Two checks apply one after the other: the manager's pacing, then the unit's load window. A
// request stopped by pacing leaves intervalTime alone, while one stopped by the window has already
// reset it.
TEST_F(AdPresentationTest, InterstitialVideoPacingThenThrottle) {
    StoreSimulator::AnswerAdFill(SimAdKind::InterstitialVideo, 200, "show@0");
    Manager().intervalTime = 6.0f;
    Manager().ShowInterstitialVideoAD();
    EXPECT_FLOAT_EQ(Manager().intervalTime, 6.0f);

    Manager().intervalTime = 8.0f;
    Manager().ShowInterstitialVideoAD();
    EXPECT_FLOAT_EQ(Manager().intervalTime, 0.0f);
    Run(1.0);
    const auto afterFirst = BridgeCalls("InterstitialVideoADShowBridge");
    EXPECT_EQ(Count(afterFirst, "LoadAD"), 1);
    EXPECT_EQ(Count(afterFirst, "ShowAD"), 1);

    Manager().intervalTime = 8.0f;  // the unit's window is still open
    Manager().ShowInterstitialVideoAD();
    EXPECT_FLOAT_EQ(Manager().intervalTime, 0.0f);
    EXPECT_EQ(
        Lines("TestAD:OnClickIntersitialVideoAD:InterstitialVideoAD广告正在加载中，无需重复加载"),
        1u);
    Run(1.0);
    EXPECT_EQ(Count(BridgeCalls("InterstitialVideoADShowBridge"), "LoadAD"), 1);
    // One line for each request: the one refused by pacing, the accepted one and the one refused
    // by the window. Only the accepted one also logs the start of a load.
    EXPECT_EQ(Lines("ShowAd"), 3u);
    EXPECT_EQ(Lines("TestAD:OnClickIntersitiaVideoAD:开始加载IntersitialVideoAD广告,PostID:" +
                    std::string(ConstantValue::vivo_InterVideoAD)),
              1u);
}

// The second ShowTxt restarts the two seconds. At 1.9 s after it, which is 3.4 s after the first,
// the text is still there; at 2.1 s it is gone. A timer left over from the first call would have
// hidden it at 2.0 s.
TEST_F(AdPresentationTest, LoadingTextStaysTwoSecondsAfterTheLatestShowTxt) {
    UINode& text = stack_->Runtime().GetNode("Canvas/Loading");
    Manager().ShowTxt();
    EXPECT_TRUE(text.IsActive());
    Run(1.5);
    Manager().ShowTxt();
    Run(1.9);
    EXPECT_TRUE(text.IsActive());
    Run(0.2);
    EXPECT_FALSE(text.IsActive());
}

TEST_F(AdPresentationTest, SplashRequestsEachLoadAndShowOnce) {
    StoreSimulator::AnswerAdFill(SimAdKind::Splash, 200, "show@0 timeover@5000");
    Manager().ShowSplash();
    Manager().ShowSplash();  // no throttle: a second load at once
    Run(1.0);
    auto calls = BridgeCalls("SplashADBridge");
    EXPECT_EQ(Count(calls, "LoadAD"), 2);
    EXPECT_EQ(Count(calls, "ShowAD"), 2);  // one per ready event
    // Lets both ads reach their timeover event, 5.2 s after the request, so that the baselines
    // taken next are final and nothing late is counted for the third ad.
    Run(6.0);
    const auto shownBefore = Lines("SplashAD广告展示成功");
    const auto overBefore = Lines("SplashAD广告展示超时");

    // A later request logs its own ad's events once, whatever came before.
    Manager().ShowSplash();
    Run(7.0);
    EXPECT_EQ(Count(BridgeCalls("SplashADBridge"), "ShowAD"), 3);
    EXPECT_EQ(Lines("SplashAD广告展示成功"), shownBefore + 1);
    EXPECT_EQ(Lines("SplashAD广告展示超时"), overBefore + 1);
    EXPECT_TRUE(Manager().AD_SplashAD->onAdReadyCallback.IsEmpty());
}

// The manager's native request works with its own handlers for one load, while handlers that
// others added to the unit sit that load out and serve again afterwards. The request also sets
// videoPolicy to 1, whatever was there before.
TEST_F(AdPresentationTest, NativeAdReplacesItsOwnHandlersForItsLoadOnly) {
    StoreSimulator::AnswerAdNoFill(SimAdKind::NativeTemplate, 40218, "no fill", 200);
    auto& native = *Manager().AD_NativeTemplateAD;
    int othersFailed = 0;
    int othersClicked = 0;
    native.onAdFailedCallback +=
        Callback<VivoAdErrorObjectAgent>([&](const VivoAdErrorObjectAgent&) { ++othersFailed; });
    native.onAdClickCallback += Callback<JObjectRef>([&](const JObjectRef&) { ++othersClicked; });
    native.videoPolicy = 2;
    Manager().ShowNativeAD(Manager().trect.Get());
    EXPECT_EQ(native.videoPolicy.load(), 1);
    Run(1.0);
    EXPECT_EQ(Lines("onAdFailed"), 1u);
    EXPECT_EQ(othersFailed, 0);  // replaced for that load
    // ... but still on the unit for the loads others start.
    EXPECT_EQ(native.onAdFailedCallback.Size(), 1u);
    EXPECT_EQ(native.onAdClickCallback.Size(), 1u);
    // Started on the unit itself, not through the manager, so the foreign failure handler gets
    // this one. The count of onAdFailed lines staying at 1 shows that the manager's handler went
    // away with its own load.
    native.LoadAD();
    Run(1.0);
    EXPECT_EQ(othersFailed, 1);
    EXPECT_EQ(Lines("onAdFailed"), 1u);
}

// The loads overlap. The first is verified at 200 + 6000 ms, so at 6.2 s; the second starts at 4 s
// and is verified at 10.2 s. The checks at 7 s and 12 s fall after one and after both. If the
// later request had replaced the earlier action, "second" would be granted at 6.2 s.
TEST_F(AdPresentationTest, ALaterRewardedRequestLeavesTheEarlierLoadsReward) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 200, "show@0 reward@6000 close@6500");
    std::vector<std::string> granted;
    Manager().ShowRewardVideo(Callback<>([&] { granted.push_back("first"); }));
    Run(4.0);  // the first video plays; the throttle window has run out
    Manager().ShowRewardVideo(Callback<>([&] { granted.push_back("second"); }));
    Run(3.0);
    EXPECT_EQ(granted, std::vector<std::string>{"first"});
    Run(5.0);
    EXPECT_EQ(granted, (std::vector<std::string>{"first", "second"}));
}

// The verification handler is made once per reward action: requests passing the same action
// each grant it once, and another action in between is granted in its place, not beside it.
TEST_F(AdPresentationTest, EachRewardedLoadGrantsTheActionItsRequestPassed) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 200, "show@0 reward@1000 close@1500");
    std::vector<std::string> granted;
    const Callback<> first([&] { granted.push_back("first"); });
    const Callback<> second([&] { granted.push_back("second"); });
    // Pointers, so that repeated entries pass the very same Callback object and the comparison by
    // address below can tell which one was used.
    const std::vector<const Callback<>*> requests = {&first, &first, &second, &first};
    std::vector<std::string> expected;
    for (const Callback<>* reward : requests) {
        Manager().ShowRewardVideo(*reward);
        Run(4.0);  // the video plays and ends; the throttle window has run out
        expected.push_back(reward == &first ? "first" : "second");
        EXPECT_EQ(granted, expected);
    }
}

// A shown unit must not keep itself alive: once their ads have ended, the old units go when a
// new InitSDK replaces them. (An ad still on screen keeps its unit until it ends.)
TEST_F(AdPresentationTest, ShownUnitsAreReleasedWhenInitSdkReplacesThem) {
    StoreSimulator::AnswerAdFill(SimAdKind::Splash, 100, "show@0 timeover@100");
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 100, "show@0 close@100");
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 100, "show@0 close@100");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@100 close@150");
    // Brings intervalTime above 5 for the interstitial request below; the other three kinds do not
    // depend on it.
    Run(6.0);
    Manager().ShowSplash();
    Manager().ShowBanner();
    Manager().ShowInterstitialAdA();
    Manager().ShowRewardVideo(Callback<>([] {}));
    Run(2.0);
    // Makes sure an ad was really shown. Units that never showed anything could expire without
    // proving what this test is about.
    ASSERT_EQ(Count(BridgeCalls("RewardVideoADShowBridge"), "ShowAD"), 1);
    // Weak pointers watch the units without owning them; shared ones would keep them alive and the
    // check could never succeed.
    const std::vector<std::weak_ptr<ADBridge>> old = {Manager().AD_SplashAD, Manager().AD_BannerAD,
                                                      Manager().AD_InterstitialAD,
                                                      Manager().AD_RewardVideoAD};
    Manager().InitSDK();
    // One main-loop step and an idle UI thread, so that work still queued is not what keeps an old
    // unit alive.
    stack_->Step();
    stack_->AwaitUiIdle();
    for (const auto& unit : old) EXPECT_TRUE(unit.expired());
}

// A request whose load is still in flight when InitSDK replaces the units is served by the unit
// that loaded it: its ad is shown on that unit's bridge object (and the reward granted), and
// the unit goes once that load has ended.
TEST_F(AdPresentationTest, ALoadInFlightWhenInitSdkReplacesTheUnitsIsStillServed) {
    int rewards = 0;
    struct Case {
        const char* name;
        SimAdKind kind;
        const char* bridgeClass;
        const char* play;
        std::function<void()> request;
        // A function and not a stored pointer, because the manager's unit changes at InitSDK: the
        // same call gives the loading unit before it and the replacement after it.
        std::function<std::shared_ptr<ADBridge>()> unit;
    };
    const Case cases[] = {
        {"splash", SimAdKind::Splash, "SplashADBridge", "show@0 skip@100",
         [] { Manager().ShowSplash(); }, [] { return Manager().AD_SplashAD; }},
        {"banner", SimAdKind::Banner, "BannerADShowBridge", "show@0 close@100",
         [] { Manager().ShowBanner(); }, [] { return Manager().AD_BannerAD; }},
        {"interstitial", SimAdKind::Interstitial, "InterstitialADShowBridge", "show@0 close@100",
         [] {
             // Set by hand because no time runs between the cases, and the request would otherwise
             // be refused by pacing.
             Manager().intervalTime = 6.0f;
             Manager().ShowInterstitialAdA();
         },
         [] { return Manager().AD_InterstitialAD; }},
        {"interstitial video", SimAdKind::InterstitialVideo, "InterstitialVideoADShowBridge",
         "show@0 close@100",
         [] {
             Manager().intervalTime = 8.0f;
             Manager().ShowInterstitialVideoAD();
         },
         [] { return Manager().AD_InterstitialVideoAD; }},
        {"rewarded video", SimAdKind::RewardVideo, "RewardVideoADShowBridge",
         "show@0 reward@50 close@100",
         [&rewards] { Manager().ShowRewardVideo(Callback<>([&rewards] { ++rewards; })); },
         [] { return Manager().AD_RewardVideoAD; }},
        {"native template", SimAdKind::NativeTemplate, "NativeTemplateADShowBridge",
         "show@0 close@100", [] { Manager().ShowNativeAD(Manager().trect.Get()); },
         [] { return Manager().AD_NativeTemplateAD; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSimulator::AnswerAdFill(c.kind, 300, c.play);
        const std::weak_ptr<ADBridge> loaded = c.unit();
        c.request();
        Manager().InitSDK();  // before the store answers
        stack_->AwaitUiIdle();
        // If the old unit were already gone, lock() would give null and this would pass anyway, so
        // the next expectation is needed to show that both units exist side by side.
        EXPECT_NE(c.unit(), loaded.lock());
        EXPECT_FALSE(loaded.expired()) << "the load in flight keeps its unit";

        // Keeps the target of the last matching LoadAD, which belongs to this case's request.
        // Counting shows by target and not by class proves that the ad appears on the object that
        // loaded it, not on the replacement unit's.
        std::string target;
        for (const auto& call : StoreSimulator::Calls())
            if (call.className.ends_with(c.bridgeClass) && call.method == "LoadAD")
                target = call.target;
        ASSERT_FALSE(target.empty());
        // Covers the fill at 300 ms and the last scripted event 100 ms later, after which nothing
        // should hold the old unit.
        Run(1.0);
        int shows = 0;
        for (const auto& call : StoreSimulator::Calls())
            if (call.target == target && call.method == "ShowAD") ++shows;
        EXPECT_EQ(shows, 1);
        EXPECT_TRUE(loaded.expired()) << "the load has ended";
    }
    EXPECT_EQ(rewards, 1);
}

// Work handed to the main thread fails on its own: two fallbacks of one frame that find no
// rectangle, and a reward action that throws, are each reported, naming what failed.
TEST_F(AdPresentationTest, EveryFailureOfWorkHandedToTheMainThreadIsReported) {
    StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no fill", 300);
    Manager().trect = {};
    // Unlike ShowInterstitialAdA, this entry point takes two requests in a row without pacing.
    // Both loads fail at about the same time, so one fallback's error must not stop the other from
    // running.
    Manager().ShowInterstitial();
    Manager().ShowInterstitial();
    Run(1.0);
    EXPECT_EQ(Lines("VivoSDKManager.ShowNativeAD_A failed: CreateAndroidFrameLayout: no rectangle"),
              2u);

    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@100 close@200");
    Manager().ShowRewardVideo(Callback<>([] { throw std::runtime_error("balance locked"); }));
    Run(1.0);
    EXPECT_EQ(Lines("VivoSDKManager.ShowRewardVideo reward failed: balance locked"), 1u);
    // Two failed fallbacks and one failed reward. The total also shows that no failure is reported
    // twice.
    EXPECT_EQ(stack_->Log().Count(LogLevel::Error), 3u);
}

// Fields the screen data left unset are named in one error line each, and the operation
// returns.
TEST_F(AdPresentationTest, UnsetFieldsAreErrorLinesNotFailures) {
    Manager().loadingTxt = {};
    Manager().trect = {};
    EXPECT_NO_THROW(Manager().ShowTxt());
    EXPECT_NO_THROW(Manager().TxtHide());
    EXPECT_EQ(Lines("VivoSDKManager.loadingTxt is not set"), 2u);
    EXPECT_NO_THROW(Manager().ShowNativeAD_A());
    EXPECT_EQ(Lines("VivoSDKManager.ShowNativeAD_A failed: CreateAndroidFrameLayout: no rectangle"),
              1u);
    // Has a valid size and position but no root scale, so it gets past the missing-rectangle check
    // and fails at the next one, with a different message.
    struct Outside final : UIRect {  // in no UI root
        Vec2 Size() const override { return {300, 100}; }
        Vec2 PivotScreenPosition() const override { return {540, 400}; }
        std::optional<float> EnclosingRootScale() const override { return std::nullopt; }
    } outside;
    EXPECT_NO_THROW(Manager().ShowNativeAD(&outside));
    EXPECT_EQ(Lines("NativeTemplateAD:SetTargetPos() failed: CreateAndroidFrameLayout: the "
                    "rectangle lies in no UI root"),
              1u);
    // Two lines for the loading text, one for the missing rectangle, one for the rectangle outside
    // a UI root and one from the load that follows without a position.
    EXPECT_EQ(stack_->Log().Count(LogLevel::Error), 5u);  // and the load's missing position
}

TEST_F(AdPresentationTest, PrivacyOpensThePolicyPage) {
    Manager().Privacy();
    ASSERT_EQ(stack_->Host().Application().OpenedUrls().size(), 1u);
    // With a start position of 0, rfind tries only the beginning of the string, so this is a
    // prefix test that holds for both http and https.
    EXPECT_EQ(stack_->Host().Application().OpenedUrls()[0].rfind("http", 0), 0u);
}

}  // namespace
}  // namespace store

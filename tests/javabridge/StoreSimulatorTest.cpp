/*
 * Pins down the store simulator's contract: what it records, when it delivers, and how scripted
 * answers, showing, destroying and resetting behave. A test usually scripts answers, calls the
 * Java bridge classes with listener proxies, and moves a virtual millisecond clock forward;
 * callbacks that have fallen due are delivered during that advance. Results are read back from the
 * recorded calls and deliveries, or from handlers attached to a listener. The fixture resets the
 * simulator around each test, so clock, answers and records start from their defaults.
 */
#include "desktop/storesim/StoreSimulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreSimFixture.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/SdkCallbacks.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {
namespace {

using desktop::SdkCall;
using desktop::SimAdKind;
using Strings = std::vector<std::string>;
using StoreSimulatorTest = StoreSimTest;

constexpr const char* kRewardBridge = "com.my.vivos.sdk.bridge.RewardVideoADShowBridge";

// "method@time" of every delivery.
Strings Delivered() {
    Strings out;
    for (const SdkCall& d : Sim::Deliveries())
        out.push_back(d.method + "@" + std::to_string(d.time));
    return out;
}

// Posts the action and waits until the UI thread is idle, so it has finished on return and may
// capture the caller's locals by reference. Calling this from the UI thread itself would make that
// thread wait for its own work.
void OnUiThread(const JObjectRef& activity, std::function<void()> action) {
    activity.Call("runOnUiThread", {JRunnable::Make(std::move(action))});
    JClassRef("com.storelayer.desktop.AndroidDevice").CallStatic("waitIdle");
}

// Builds the argument list of the reward bridge's LoadAD in its Java order. The timeout-like
// number is given as std::int32_t so that it is passed as a 32-bit integer, and the listener goes
// last.
JArgs RewardLoad(const JObjectRef& activity, std::shared_ptr<JInterfaceProxy> listener) {
    return {activity, "reward-id", std::int32_t{3000}, true, std::move(listener)};
}

TEST_F(StoreSimulatorTest, RecordsEachCallWithTypedArgumentsThreadAndTime) {
    // Moves the clock off its starting value, so the time of 250 checked below cannot be a mere
    // default.
    Sim::AdvanceTo(250);
    auto adInit = std::make_shared<VInitCallback>();
    const JObjectRef activity = activity_;
    OnUiThread(activity_, [&] {
        Initializer().CallStatic("InitADSDK",
                                 {activity, "0123456789abcdef0123456789abcdef", true, adInit});
    });
    const JObjectRef native = JObjectRef::New("com.my.vivos.sdk.bridge.NativeTemplateADShowBridge");
    auto listener = std::make_shared<UnifiedVivoNativeExpressAdListener>();
    native.Call("LoadAD",
                {activity_, "native-id", std::int32_t{1},
                 std::vector<std::int32_t>{0, 100, 600, 300}, true, std::int32_t{3000}, listener});
    native.Call("ShowAD");

    const auto calls = Sim::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].className, "com.my.vivos.sdk.bridge.VivoSDKInitializer");
    // A static call has no target object and records an empty target. A call on an instance
    // records the short class name with a number, as in NativeTemplateADShowBridge#1 below.
    EXPECT_EQ(calls[0].target, "");
    EXPECT_EQ(calls[0].method, "InitADSDK");
    EXPECT_EQ(calls[0].args, (Strings{"android.app.Activity", "0123456789abcdef0123456789abcdef",
                                      "true", "proxy"}));
    // The types are those of the Java method's parameters, not of the values: the listener appears
    // as "proxy" among the arguments but as its SDK interface here.
    EXPECT_EQ(calls[0].argTypes, (Strings{"android.app.Activity", "java.lang.String", "boolean",
                                          "com.vivo.mobilead.manager.VInitCallback"}));
    EXPECT_EQ(calls[0].thread, "android-ui");
    EXPECT_EQ(calls[0].time, 250);

    EXPECT_EQ(calls[1].className, "com.my.vivos.sdk.bridge.NativeTemplateADShowBridge");
    EXPECT_EQ(calls[1].target, "NativeTemplateADShowBridge#1");
    EXPECT_EQ(calls[1].method, "LoadAD");
    EXPECT_EQ(calls[1].args, (Strings{"android.app.Activity", "native-id", "1",
                                      "[0, 100, 600, 300]", "true", "3000", "proxy"}));
    EXPECT_EQ(calls[1].argTypes,
              (Strings{"android.app.Activity", "java.lang.String", "int", "int[]", "boolean", "int",
                       "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener"}));
    // This load was called directly, without going through the UI thread, so the record must carry
    // the test's own thread name.
    EXPECT_EQ(calls[1].thread, CurrentJavaThread());

    EXPECT_EQ(calls[2].method, "ShowAD");
    EXPECT_TRUE(calls[2].args.empty());
}

TEST_F(StoreSimulatorTest, RecordsANullPositionAsNull) {
    const JObjectRef native = JObjectRef::New("com.my.vivos.sdk.bridge.NativeTemplateADShowBridge");
    native.Call("LoadAD",
                {activity_, "native-id", std::int32_t{1}, JObjectRef(), false, std::int32_t{3000},
                 std::make_shared<UnifiedVivoNativeExpressAdListener>()});
    const auto calls = Sim::Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The value is recorded as null while its type stays int[], which shows that the type does not
    // depend on the value passed.
    EXPECT_EQ(calls[0].args[3], "null");
    EXPECT_EQ(calls[0].argTypes[3], "int[]");
}

TEST_F(StoreSimulatorTest, RecordsDeliveriesWithTheirDeadlineAndThread) {
    Sim::AnswerRealName(true, 18, 120);
    Initializer().CallStatic("RealNameInfo",
                             {activity_, std::make_shared<VivoRealNameInfoCallback>()});
    Sim::AdvanceTo(1000);
    const auto deliveries = Sim::Deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].className, "com.vivo.unionsdk.open.VivoRealNameInfoCallback");
    EXPECT_EQ(deliveries[0].method, "onGetRealNameInfoSucc");
    EXPECT_EQ(deliveries[0].args, (Strings{"true", "18"}));
    EXPECT_EQ(deliveries[0].argTypes, (Strings{"boolean", "int"}));
    EXPECT_EQ(deliveries[0].thread, "vivo-sdk");
    // The record holds the deadline, 120, and not the 1000 that the clock was advanced to.
    EXPECT_EQ(deliveries[0].time, 120);
    EXPECT_EQ(Sim::Now(), 1000);
}

TEST_F(StoreSimulatorTest, DeliversOnlyWhatIsDueInDeadlineThenCallOrder) {
    // Sets deadlines of 300, 100 and 100, while the calls below are made in the order login, real
    // name, ad init. Deadline decides first, so login comes last although it was called first; at
    // the tie on 100 the real-name call precedes the ad init call.
    Sim::AnswerLogin("u", "1", "t", 300);
    Sim::AnswerRealName(true, 20, 100);
    Sim::AnswerAdInitSuccess(100);
    Initializer().CallStatic("InitBaseSDK", {activity_, std::make_shared<VivoAccountCallback>()});
    Initializer().CallStatic("RealNameInfo",
                             {activity_, std::make_shared<VivoRealNameInfoCallback>()});
    Initializer().CallStatic("InitADSDK",
                             {activity_, "m", false, std::make_shared<VInitCallback>()});

    // One millisecond short of the earliest deadline, so nothing may be delivered yet.
    Sim::AdvanceTo(99);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(Sim::NextDeadline(), 100);
    Sim::AdvanceTo(100);
    EXPECT_EQ(Delivered(), (Strings{"onGetRealNameInfoSucc@100", "suceess@100"}));
    EXPECT_EQ(Sim::PendingCount(), 1);
    EXPECT_EQ(Sim::NextDeadline(), 300);
    Sim::AdvanceTo(50);  // time does not go back
    EXPECT_EQ(Sim::Now(), 100);
    Sim::AdvanceTo(300);
    EXPECT_EQ(Delivered().back(), "onVivoAccountLogin@300");
    // With nothing left to deliver, the next deadline is reported as -1.
    EXPECT_EQ(Sim::NextDeadline(), -1);
}

TEST_F(StoreSimulatorTest, DefaultsLogInAndPlayTheRewardedVideoToTheEnd) {
    Initializer().CallStatic("InitBaseSDK", {activity_, std::make_shared<VivoAccountCallback>()});
    const JObjectRef bridge = JObjectRef::New(kRewardBridge);
    bridge.Call("LoadAD",
                RewardLoad(activity_, std::make_shared<UnifiedVivoRewardVideoAdListener>()));
    // The default fill takes 500, so the advance must come before the show. Shown at 500, the
    // default ad rewards 15000 later, at 15500, and closes 15500 after the show, at 16000.
    Sim::AdvanceTo(500);
    bridge.Call("ShowAD");
    Sim::AdvanceTo(60'000);
    EXPECT_EQ(Delivered(), (Strings{"onVivoAccountLogin@300", "onAdReady@500", "onAdShow@500",
                                    "onRewardVerify@15500", "onAdClose@16000"}));
    EXPECT_EQ(Sim::Deliveries()[0].args, (Strings{"vivo_player", "10086001", "token-10086001"}));
}

TEST_F(StoreSimulatorTest, ScriptedAnswersAreUsedInOrderAndTheLastRepeats) {
    // Four loads draw on three answers: two failures, then a fill that serves both the third and
    // fourth load. The loads start at 0, 10, 20 and 30; the failures come with no delay, at 0 and
    // 10, and the fills take 10, arriving at 30 and 40.
    Sim::AnswerAdNoFill(SimAdKind::RewardVideo, 1, "first", 0);
    Sim::AnswerAdNoFill(SimAdKind::RewardVideo, 2, "second", 0);
    Sim::AnswerAdFill(SimAdKind::RewardVideo, 10, "");
    const JObjectRef bridge = JObjectRef::New(kRewardBridge);
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    for (int i = 0; i < 4; ++i) {
        bridge.Call("LoadAD", RewardLoad(activity_, listener));
        Sim::AdvanceTo(Sim::Now() + 10);
    }
    const auto deliveries = Sim::Deliveries();
    ASSERT_EQ(deliveries.size(), 4u);
    // The recorded failure says which answer it was: its code and message.
    EXPECT_EQ(deliveries[0].args, Strings{"VivoAdError(code=1, msg=first)"});
    EXPECT_EQ(deliveries[1].args, Strings{"VivoAdError(code=2, msg=second)"});
    EXPECT_EQ(Delivered(),
              (Strings{"onAdFailed@0", "onAdFailed@10", "onAdReady@30", "onAdReady@40"}));
}

TEST_F(StoreSimulatorTest, ShowWithNothingReadyFails) {
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    HeardLog heard;
    listener->onAdFailedCallback += Callback<VivoAdErrorObjectAgent>(
        [&heard](const VivoAdErrorObjectAgent& error) { heard.Add(error.toString()); });
    listener->onAdShowCallback += Callback<>([&heard] { heard.Add("show"); });
    Sim::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0");
    const JObjectRef bridge = JObjectRef::New(kRewardBridge);

    bridge.Call("ShowAD");  // never loaded: nobody to tell
    bridge.Call("LoadAD", RewardLoad(activity_, listener));
    bridge.Call("ShowAD");  // still loading
    Sim::AdvanceTo(100);
    bridge.Call("ShowAD");
    bridge.Call("ShowAD");  // the ad was used up by the first show
    // The clock already stands at 100, but advancing to the current time still delivers what the
    // two shows made due now.
    Sim::AdvanceTo(100);

    const std::string notReady = "VivoAdError{code=40210, msg='no ad is ready to show'}";
    // The first failure is from the show made while loading, the second from the show after the ad
    // was used up. The show before any load leaves no entry, yet it is among the five recorded
    // calls.
    EXPECT_EQ(heard.Entries(), (Strings{notReady, "show", notReady}));
    EXPECT_EQ(Sim::Calls().size(), 5u);
}

TEST_F(StoreSimulatorTest, DestroyDropsTheReadyAdAndEverythingStillOwed) {
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    const JObjectRef bridge = JObjectRef::New(kRewardBridge);
    Sim::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@500 close@600");

    bridge.Call("LoadAD", RewardLoad(activity_, listener));
    bridge.Call("DestroyAD");  // while loading
    Sim::AdvanceTo(200);
    EXPECT_TRUE(Delivered().empty());

    // Loaded at 200, the ad is ready and shown at 300, which puts the reward at 800 and the close
    // at 900. Destroying it at 400 drops both, so advancing to 2000 adds nothing.
    bridge.Call("LoadAD", RewardLoad(activity_, listener));
    Sim::AdvanceTo(300);
    bridge.Call("ShowAD");
    Sim::AdvanceTo(400);
    bridge.Call("DestroyAD");  // while playing
    Sim::AdvanceTo(2000);
    EXPECT_EQ(Delivered(), (Strings{"onAdReady@300", "onAdShow@300"}));

    // The ready ad is gone, but the bridge still has its listener from the last load, so this show
    // is answered with a failure.
    bridge.Call("ShowAD");
    Sim::AdvanceTo(2000);
    EXPECT_EQ(Delivered().back(), "onAdFailed@2000");

    bridge.Call("LoadAD", RewardLoad(activity_, listener));  // the same bridge loads again
    Sim::AdvanceTo(2100);
    EXPECT_EQ(Delivered().back(), "onAdReady@2100");
}

// A ready handler that shows through the UI thread, as the layer does: the show and what it
// schedules for now are delivered within the same advance.
TEST_F(StoreSimulatorTest, WorkPostedToTheUiThreadIsAwaitedAndItsEventsDelivered) {
    Sim::AnswerAdFill(SimAdKind::RewardVideo, 50, "show@0 close@100");
    const JObjectRef bridge = JObjectRef::New(kRewardBridge);
    const JObjectRef activity = activity_;
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    listener->onAdReadyCallback += Callback<>([bridge, activity] {
        // The bridge is captured by value, so the posted runnable holds its own reference and does
        // not depend on the handler's captures when it runs.
        activity.Call("runOnUiThread", {JRunnable::Make([bridge] { bridge.Call("ShowAD"); })});
    });
    bridge.Call("LoadAD", RewardLoad(activity_, listener));

    Sim::AdvanceTo(50);
    EXPECT_EQ(Delivered(), (Strings{"onAdReady@50", "onAdShow@50"}));
    const auto calls = Sim::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].method, "ShowAD");
    EXPECT_EQ(calls[1].thread, "android-ui");
    EXPECT_EQ(calls[1].time, 50);
    // The close is due 100 after the show at 50, hence 150.
    Sim::AdvanceTo(150);
    EXPECT_EQ(Delivered().back(), "onAdClose@150");
}

TEST_F(StoreSimulatorTest, FrameHookReleasesEventsAtTheFramesVirtualTime) {
    // From here frames drive the clock instead of AdvanceTo. Steps are in seconds and the
    // simulator counts milliseconds: the first step of 0.05 brings it to 50, the second to 100,
    // where the ad init answer is due.
    host_.Runtime().AddFrameHook(Sim::FrameHook());
    Sim::AnswerAdInitSuccess(100);
    Initializer().CallStatic("InitADSDK",
                             {activity_, "m", false, std::make_shared<VInitCallback>()});
    host_.Step(0.05);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(Sim::Now(), 50);
    host_.Step(0.05);
    EXPECT_EQ(Delivered(), Strings{"suceess@100"});
}

TEST_F(StoreSimulatorTest, MalformedScriptsAreRefused) {
    // The four refusals in turn: an event that a banner does not report, an event without a time,
    // a negative time, and a negative delay. They surface at the scripting call, before any ad is
    // loaded.
    EXPECT_THROW(Sim::AnswerAdFill(SimAdKind::Banner, 0, "reward@10"), JavaException);
    EXPECT_THROW(Sim::AnswerAdFill(SimAdKind::Splash, 0, "show"), JavaException);
    EXPECT_THROW(Sim::AnswerAdFill(SimAdKind::Splash, 0, "show@-5"), JavaException);
    EXPECT_THROW(Sim::AnswerLoginCancel(-1), JavaException);
    try {
        Sim::AnswerAdFill(SimAdKind::Interstitial, 0, "skip@0");
        // Reached only if the script was accepted; without it the test would pass when nothing is
        // thrown.
        ADD_FAILURE() << "accepted";
    } catch (const JavaException& error) {
        EXPECT_STREQ(error.what(), "a interstitial ad does not report 'skip'");
    }
}

TEST_F(StoreSimulatorTest, ResetForgetsAnswersRecordsAndWhatIsOwed) {
    Sim::AnswerRealNameFailed(10);
    Initializer().CallStatic("RealNameInfo",
                             {activity_, std::make_shared<VivoRealNameInfoCallback>()});
    // Stops halfway to the deadline of 10, so the failure is still owed when Reset runs.
    Sim::AdvanceTo(5);
    Sim::Reset();
    EXPECT_TRUE(Sim::Calls().empty());
    EXPECT_EQ(Sim::PendingCount(), 0);
    EXPECT_EQ(Sim::Now(), 0);

    Initializer().CallStatic("RealNameInfo",
                             {activity_, std::make_shared<VivoRealNameInfoCallback>()});
    Sim::AdvanceTo(1000);
    // The same call now gets the default success after 200, so the scripted failure was forgotten
    // and the delivery owed from before the reset never came.
    EXPECT_EQ(Delivered(), Strings{"onGetRealNameInfoSucc@200"});
}

}  // namespace
}  // namespace store::testing

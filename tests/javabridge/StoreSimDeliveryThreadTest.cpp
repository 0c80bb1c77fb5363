/*
 * Runs the simulated store's listener deliveries on its own thread and on the Android UI thread,
 * and checks that the choice changes nothing but the thread. The parameterised tests script an
 * answer, make the store call, then advance the virtual clock, which is what releases callbacks.
 * Handlers write to a log that the test compares with the simulator's own record of calls and
 * deliveries. The last two tests cover the choice itself: a reset undoes it, and the clock cannot
 * be advanced from the UI thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "StoreSimFixture.h"
#include "desktop/android/AndroidDevice.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/SdkCallbacks.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {
namespace {

using Strings = std::vector<std::string>;

// A real SDK calls some listeners on threads of its own and some on the main thread; the
// simulated store does either, and everything else about a delivery stays the same. Without
// a choice it delivers on its own thread.
struct DeliveryThread {
    const char* name;
    std::optional<bool> onUiThread;  // none: the store's default
    // Java name expected for the delivering thread: vivo-sdk for none and false, android-ui for
    // true.
    const char* thread;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const DeliveryThread& delivery, std::ostream* out) {
    *out << delivery.name;
}

class StoreSimDeliveryThreadTest : public StoreSimTest,
                                   public ::testing::WithParamInterface<DeliveryThread> {
  protected:
    // The base SetUp resets the simulator, which also clears the thread choice, so the choice has
    // to be made after it. With no value nothing is called, and the default itself is under test.
    void SetUp() override {
        StoreSimTest::SetUp();
        if (const auto onUiThread = GetParam().onUiThread) Sim::DeliverOnUiThread(*onUiThread);
    }
};

TEST_P(StoreSimDeliveryThreadTest, EventsArriveOnTheChosenThreadInDeadlineOrder) {
    // The fill delay counts from the load and the script times count from the show. Loaded at 0,
    // the ad is ready at 100 and shown at 100, so reward@200 falls at 300 and close@300 at 400.
    Sim::AnswerAdFill(desktop::SimAdKind::RewardVideo, 100, "show@0 reward@200 close@300");
    const JObjectRef bridge = JObjectRef::New("com.my.vivos.sdk.bridge.RewardVideoADShowBridge");
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    HeardLog heard;
    const JObjectRef activity = activity_;
    listener->onAdReadyCallback += Callback<>([&heard, bridge, activity] {
        heard.Add("ready on " + CurrentJavaThread());
        // As the layer does: the show goes through the UI thread (at once when already there).
        activity.Call("runOnUiThread", {JRunnable::Make([bridge] { bridge.Call("ShowAD"); })});
    });
    listener->onRewardVerifyCallback +=
        Callback<>([&heard] { heard.Add("reward on " + CurrentJavaThread()); });
    bridge.Call("LoadAD", {activity_, "reward-id", std::int32_t{3000}, true, listener});

    Sim::AdvanceTo(1000);
    const std::string thread = GetParam().thread;
    EXPECT_EQ(heard.Entries(), (Strings{"ready on " + thread, "reward on " + thread}));
    Strings delivered;
    for (const auto& d : Sim::Deliveries()) {
        delivered.push_back(d.method + "@" + std::to_string(d.time) + " on " + d.thread);
    }
    EXPECT_EQ(delivered,
              (Strings{"onAdReady@100 on " + thread, "onAdShow@100 on " + thread,
                       "onRewardVerify@300 on " + thread, "onAdClose@400 on " + thread}));
    // The load is entry 0 and the show entry 1. The show runs on the UI thread in every case
    // because the handler posts it there, whichever thread delivered onAdReady.
    const auto calls = Sim::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].method, "ShowAD");
    EXPECT_EQ(calls[1].thread, "android-ui");
}

TEST_P(StoreSimDeliveryThreadTest, AListenerFailureIsTheSdksOnEitherThread) {
    Sim::AnswerExitConfirm(0);
    auto failing = std::make_shared<VivoExitCallback>();
    failing->onExitConfirmCallback += Callback<>([] { throw std::runtime_error("boom"); });
    auto fine = std::make_shared<VivoExitCallback>();
    // Atomic because the handler increments it on the delivering thread while the test thread
    // reads it.
    std::atomic<int> confirmed = 0;
    fine->onExitConfirmCallback += Callback<>([&confirmed] { ++confirmed; });
    // Both answers are due at 0 and come in call order, so the throwing listener runs first and
    // the second shows that delivery continues after it.
    Initializer().CallStatic("ExitGame", {activity_, failing});
    Initializer().CallStatic("ExitGame", {activity_, fine});
    Sim::AdvanceTo(0);

    EXPECT_EQ(confirmed, 1);
    const auto failures = Sim::ListenerFailures();
    ASSERT_EQ(failures.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(failures[0].rfind("onExitConfirm: ", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("boom"), std::string::npos) << failures[0];
    // Nothing escaped to the UI thread's loop.
    EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
}

INSTANTIATE_TEST_SUITE_P(Threads, StoreSimDeliveryThreadTest,
                         ::testing::Values(DeliveryThread{"Default", std::nullopt, "vivo-sdk"},
                                           DeliveryThread{"SdkThread", false, "vivo-sdk"},
                                           DeliveryThread{"UiThread", true, "android-ui"}),
                         [](const auto& param) { return std::string(param.param.name); });

using StoreSimDeliveryChoiceTest = StoreSimTest;

TEST_F(StoreSimDeliveryChoiceTest, ResetGoesBackToTheSdkThread) {
    // Picks the non-default thread first; otherwise the delivery below would look the same whether
    // or not Reset cleared the choice.
    Sim::DeliverOnUiThread(true);
    Sim::Reset();
    Sim::AnswerRealName(true, 18, 10);
    Initializer().CallStatic("RealNameInfo",
                             {activity_, std::make_shared<VivoRealNameInfoCallback>()});
    Sim::AdvanceTo(10);
    const auto deliveries = Sim::Deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].thread, "vivo-sdk");
}

// Delivering on the UI thread waits for it: advancing from there could never return.
TEST_F(StoreSimDeliveryChoiceTest, AdvancingFromTheUiThreadIsRefused) {
    HeardLog heard;
    // The exception is caught inside the runnable so that its text reaches the log. The log is
    // captured by reference, and the wait below lets the runnable finish before it is read.
    activity_.Call("runOnUiThread", {JRunnable::Make([&heard] {
                       try {
                           Sim::AdvanceTo(10);
                           heard.Add("advanced");
                       } catch (const JavaException& error) {
                           heard.Add(error.what());
                       }
                   })});
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(heard.Entries(), Strings{"advanceTo called on the UI thread"});
}

}  // namespace
}  // namespace store::testing

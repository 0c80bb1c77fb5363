/*
 * Runs the login, exit, reward and fallback flows twice, once with the store's listeners called on
 * an SDK thread and once on the UI thread. The fixture selects the thread before the screen
 * appears. Each test then scripts its answers, calls InitSDK itself and lets time run. At the end
 * it checks that the results are the same on either thread and that the deliveries really came on
 * the selected one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/StackTest.h"

namespace store {
namespace {

using desktop::SimAdKind;
using desktop::StoreSimulator;

// A real SDK calls some listeners on threads of its own and some on the Android UI thread. The
// layer's handlers work the same on either: outcomes logged, game work handed to the main
// loop thread.
struct DeliveryThread {
    const char* name;
    // Selects the simulator's delivery thread; the thread field below is the name the delivery
    // record must then show, so the two have to be changed together.
    bool onUiThread;
    const char* thread;
};
// GoogleTest finds this overload through the parameter's namespace and prints the short name in
// its messages; without it the struct would appear as raw bytes.
void PrintTo(const DeliveryThread& delivery, std::ostream* out) {
    *out << delivery.name;
}

constexpr std::string_view kScreen = R"({"screen": "Game", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager", "fields": {
        "loginAndRealName": true, "FETCH_TIME_OUT": 3000, "trect": "Canvas/NativeSlot",
        "loadingTxt": "Canvas/Loading"}}]},
    {"name": "Canvas", "uiRoot": {"scale": 2.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 1600]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]})";

class DeliveryThreadTest : public testing::StackTest,
                           public ::testing::WithParamInterface<DeliveryThread> {
  protected:
    // Start-up and screen are separate steps here so that the thread can be chosen between them,
    // before the manager exists. InitSDK is left to the tests, which must script their answers
    // first.
    void SetUp() override {
        StackTest::SetUp();
        StartStack();
        StoreSimulator::DeliverOnUiThread(GetParam().onUiThread);
        ShowScreen(kScreen);
    }

    // Every delivery so far came on the chosen thread, and there was at least one.
    static void ExpectDeliveredOnTheChosenThread() {
        const auto deliveries = StoreSimulator::Deliveries();
        // A loop over no deliveries would pass without checking anything. ASSERT leaves only this
        // helper, which has to return void for it to compile.
        ASSERT_FALSE(deliveries.empty());
        for (const auto& d : deliveries) EXPECT_EQ(d.thread, GetParam().thread) << d.method;
    }
};

TEST_P(DeliveryThreadTest, LoginLeadsToARealNameQueryAndAConfirmedExitQuits) {
    // Scripted before the start-up, which takes its answers on the UI thread.
    StoreSimulator::AnswerLogin("u", "42", "token", 100);
    StoreSimulator::AnswerRealName(true, 18, 100);
    Manager().InitSDK();
    // The login answer comes after 100 ms and the real-name answer another 100 ms after the query
    // it leads to, so both are in well before 2 s.
    Run(2.0);
    EXPECT_EQ(Lines("VivoAccountLoginCallback: userName=u, uid=42"), 1u);
    EXPECT_EQ(Lines("实名信息获取成功: True, 18"), 1u);

    StoreSimulator::AnswerExitConfirm(200);
    Manager().ExitGame();
    Run(1.0);
    EXPECT_TRUE(stack_->Host().QuitRequested());
    ExpectDeliveredOnTheChosenThread();
}

TEST_P(DeliveryThreadTest, RewardIsGrantedOnceOnTheMainThread) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 300, "show@0 reward@3000 close@3500");
    Manager().InitSDK();
    Run(1.0);
    int rewards = 0;
    bool onMain = true;
    const auto mainThread = std::this_thread::get_id();
    Manager().ShowRewardVideo(Callback<>([&] {
        ++rewards;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    }));
    // The verification comes 3.3 s after the request and the close at 3.8 s, so a second grant
    // caused by closing would also be seen.
    Run(6.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMain);
    ExpectDeliveredOnTheChosenThread();
}

TEST_P(DeliveryThreadTest, AFailedInterstitialFallsBackToOneNativeAdOnTheMainThread) {
    StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no fill", 300);
    StoreSimulator::AnswerAdFill(SimAdKind::NativeTemplate, 400, "show@0");
    Manager().InitSDK();
    // Lets intervalTime pass the 5 s pacing limit, or the request below would be refused and no
    // fallback would follow.
    Run(6.0);
    Manager().ShowInterstitialAdA();
    Run(3.0);
    const auto fallback = LinesStartingWith("x:");
    ASSERT_EQ(fallback.size(), 1u);
    // Expected for both parameters: the failure arrives on the selected thread, but the fallback
    // has to be handed over to the main loop.
    EXPECT_EQ(fallback[0].thread, "main");
    EXPECT_EQ(Lines("onAdShow"), 1u);
    ExpectDeliveredOnTheChosenThread();
}

// The generator turns each name into the test's suffix, so names must be unique and contain only
// characters that GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Threads, DeliveryThreadTest,
                         ::testing::Values(DeliveryThread{"SdkThread", false, "vivo-sdk"},
                                           DeliveryThread{"UiThread", true, "android-ui"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace store

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/LiveCounts.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/StackTest.h"

namespace store {
namespace {

using desktop::SimAdKind;
using desktop::StoreSimulator;

constexpr std::string_view kScreen = R"({"screen": "Game", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager", "fields": {
        "FETCH_TIME_OUT": 3000}}]}]})";
constexpr std::string_view kEmptyScreen = R"({"screen": "Menu", "nodes": []})";

// Every load ends, whatever the store or the host does: nothing a load held stays behind once
// Java has collected. The figures are the bridge's live counts against a baseline taken after
// one round of the same work (which makes what is kept for the process).
class LoadEndingTest : public testing::StackTest {
  protected:
    // Collects until the figures have stopped changing for a few rounds.
    java::LiveCounts Settled() {
        java::LiveCounts now = Collect();
        for (int stable = 0, round = 0; stable < 3 && round < 200; ++round) {
            const java::LiveCounts next = Collect();
            stable = next == now ? stable + 1 : 0;
            now = next;
        }
        return now;
    }
    // Collects until the figures are back at `baseline` (bounded) and returns them.
    java::LiveCounts SettledTo(const java::LiveCounts& baseline) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        java::LiveCounts now = Collect();
        while (!(now == baseline) && std::chrono::steady_clock::now() < deadline) now = Collect();
        return now;
    }
    java::LiveCounts Collect() {
        stack_->AwaitUiIdle();
        system_.CallStatic<void>("gc");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return java::CurrentLiveCounts();
    }

    void ExpectAtBaseline(const java::LiveCounts& baseline) {
        const java::LiveCounts after = SettledTo(baseline);
        EXPECT_EQ(after, baseline)
            << "after: " << Describe(after) << "\nbaseline: " << Describe(baseline);
    }

    // Held for the whole test, so that it counts in every figure alike.
    JClassRef system_{"java.lang.System"};
};

// A rewarded ad is ready, its show fails on the UI thread, and InitSDK replaces the units: the
// old unit, its bridge object, the SDK's ad and the load's listener all go.
TEST_F(LoadEndingTest, FailedShowsThenInitSdkFreeEveryReplacedUnit) {
    OpenStack(kScreen);
    Manager().InitSDK();
    stack_->Step();
    std::vector<std::weak_ptr<ADBridge>> replaced;
    int rewards = 0;
    const auto cycle = [&] {
        StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@100 close@150");
        StoreSimulator::FailNextCall("ShowAD", "show refused");
        Manager().ShowRewardVideo(Callback<>([&rewards] { ++rewards; }));
        Run(1.0);
        replaced.push_back(Manager().AD_RewardVideoAD);
        Manager().InitSDK();
        Run(1.0);
    };
    cycle();
    const java::LiveCounts baseline = Settled();
    constexpr int kCycles = 4;
    for (int i = 0; i < kCycles; ++i) cycle();

    EXPECT_EQ(Lines("RewardVideoAD.ShowAD failed: show refused"), kCycles + 1u);
    EXPECT_EQ(rewards, 0);
    for (const auto& unit : replaced) EXPECT_TRUE(unit.expired());
    ExpectAtBaseline(baseline);
}

// The host destroys the manager while a banner and a rewarded load are in flight; their ads
// become ready afterwards and are never shown: nothing of the manager, its units or the loads
// stays alive.
TEST_F(LoadEndingTest, AManagerDestroyedWithLoadsInFlightLeavesNothingAlive) {
    OpenStack(kEmptyScreen);
    std::vector<std::weak_ptr<ADBridge>> units;
    const auto cycle = [&] {
        ShowScreen(kScreen);
        Manager().InitSDK();
        Run(1.0);
        StoreSimulator::AnswerAdFill(SimAdKind::Banner, 500, "show@0 close@100");
        StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 500, "show@0 reward@100 close@150");
        Manager().ShowBanner();
        Manager().ShowRewardVideo(Callback<>([] {}));
        stack_->AwaitUiIdle();
        units.push_back(Manager().AD_BannerAD);
        units.push_back(Manager().AD_RewardVideoAD);
        stack_->Runtime().GetNode("SDK").DestroyAtEndOfFrame();
        stack_->Step();
        ASSERT_EQ(VivoSDKManager::TryInstance(), nullptr);
        Run(2.0);  // the ads become ready
    };
    cycle();
    const java::LiveCounts baseline = Settled();
    cycle();

    for (const auto& unit : units) EXPECT_TRUE(unit.expired());
    ExpectAtBaseline(baseline);
    // (Read after the figures: the records' classes are met here first.)
    EXPECT_EQ(StoreCalls("com.my.vivos.sdk.bridge.BannerADShowBridge", "ShowAD"), 0);
    EXPECT_EQ(StoreCalls("com.my.vivos.sdk.bridge.RewardVideoADShowBridge", "ShowAD"), 0);
}

}  // namespace
}  // namespace store

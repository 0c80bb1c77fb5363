#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/android/AndroidDevice.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "tests/ads/AdUnitFixture.h"
#include "tests/support/Gate.h"

namespace store::testing {
namespace {

using desktop::SimAdKind;
using desktop::StoreSimulator;

// A host that destroys the manager while the store is still delivering its events: an event
// that arrives after the manager is gone does nothing, and no thread touches the manager's
// memory (run under AddressSanitizer to see the second half).
class ManagerTeardownTest : public AdUnitTest {
  protected:
    VivoSDKManager& StartManager() {
        VivoSDKManager& manager = CreateManager();
        manager.InitSDK();
        DeliverFor(1000);
        return manager;
    }

    // The host destroys the manager's node; the test lets go of its handle too.
    void DestroyManager() {
        host_->Runtime().GetNode("VivoSDK").DestroyAtEndOfFrame();
        host_->Runtime().Step(1.0 / 60.0);
        manager_.reset();
        ASSERT_EQ(VivoSDKManager::TryInstance(), nullptr);
    }

    void ExpectNothingHappenedAfterwards(const std::vector<std::string>& bridgeCalls,
                                         const std::string& bridgeClass) {
        EXPECT_EQ(Methods(CallsOn(bridgeClass)), bridgeCalls);
        EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
        EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
        EXPECT_TRUE(Lines(LogLevel::Error).empty());
        EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    }
};

TEST_F(ManagerTeardownTest, AReadyEventDeliveredWhileTheManagerGoesShowsNothing) {
    VivoSDKManager& manager = StartManager();
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 100, "show@0 close@100");
    Gate gate;
    manager.AD_BannerAD->onAdReadyCallback +=
        Callback<JObjectRef>([&gate](const JObjectRef&) { gate.EnterAndWait(); });
    manager.ShowBanner();
    AwaitUi();

    std::thread sdk([] { StoreSimulator::AdvanceTo(StoreSimulator::Now() + 1000); });
    gate.AwaitEntered();  // the SDK thread is inside the ready event, before the show
    DestroyManager();
    gate.Release();
    sdk.join();
    AwaitUi();
    ExpectNothingHappenedAfterwards({"LoadAD"}, "BannerADShowBridge");
}

TEST_F(ManagerTeardownTest, ARewardVerifiedAfterTheManagerIsGoneGrantsNothing) {
    VivoSDKManager& manager = StartManager();
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@500 close@600");
    int rewards = 0;
    manager.ShowRewardVideo(Callback<>([&rewards] { ++rewards; }));
    DeliverFor(200);  // ready, shown
    DestroyManager();
    DeliverFor(1000);  // the reward and the close arrive
    host_->Runtime().Step(1.0 / 60.0);
    EXPECT_EQ(rewards, 0);
    ExpectNothingHappenedAfterwards({"LoadAD", "ShowAD"}, "RewardVideoADShowBridge");
}

// A unit the gone manager created reaches no manager any more: its requests fail as without a
// manager, each one error line, and nothing reaches the store.
TEST_F(ManagerTeardownTest, AUnitOfAGoneManagerFailsLikeOneWithoutAManager) {
    const std::shared_ptr<BannerAD> banner = StartManager().AD_BannerAD;
    DestroyManager();
    EXPECT_NO_THROW(banner->ShowAD());
    EXPECT_NO_THROW(banner->LoadAD("id"));
    AwaitUi();
    const std::string reason = UiThreadPort::kNoOwner;
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{"BannerAD.ShowAD failed: " + reason,
                                        "BannerAD.LoadAD failed: " + reason}));
    EXPECT_EQ(Methods(CallsOn("BannerADShowBridge")), std::vector<std::string>{});
}

}  // namespace
}  // namespace store::testing

/*
 * Separates what a load fixes at the request from what it reads when its action runs on the UI
 * thread. The tests hold that thread with a UiThreadBlock, issue loads, change something, then end
 * the block's scope and let AwaitUi drain the queue. Fields such as fetchTimeout, isMuted,
 * videoPolicy and adPos arrive with their latest values, whereas the orientation keeps its value
 * from the request.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"

namespace store::testing {
namespace {

// What a load action reads when it runs on the UI thread, against what the request fixed.
using LoadTimingTest = AdUnitTest;

TEST_F(LoadTimingTest, FieldsChangedBeforeTheActionRunsReachJava) {
    CreateManager();
    const auto reward = std::make_shared<RewardVideoAD>("r");
    const auto native = std::make_shared<NativeTemplateAD>("n");
    const auto banner = std::make_shared<BannerAD>("b");
    native->adPos.Store(std::make_shared<const NativeTemplateAD::AdPosition>(
        NativeTemplateAD::AdPosition{1, 2, 3, 4}));
    {
        // Without the block the actions could run before the assignments below, and the result
        // would depend on thread timing.
        UiThreadBlock block(activity_);
        reward->LoadAD("r");
        native->LoadAD("n");
        banner->LoadAD("b");
        reward->isMuted = true;
        reward->fetchTimeout = 6000;
        native->videoPolicy = 2;
        native->fetchTimeout = 7000;
        // Replaces the stored pointer and leaves the earlier frame untouched. The action sends 10,
        // 20, 30, 40, so it loads the pointer when it runs and not when it is queued.
        native->adPos.Store(std::make_shared<const NativeTemplateAD::AdPosition>(
            NativeTemplateAD::AdPosition{10, 20, 30, 40}));
        banner->fetchTimeout = 8000;
    }
    // Must come after the scope above has ended, because the queued actions cannot run while the
    // block holds the UI thread.
    AwaitUi();

    const auto rewardCalls = CallsOn("RewardVideoADShowBridge");
    ASSERT_EQ(rewardCalls.size(), 1u);
    EXPECT_EQ(rewardCalls[0].args.at(2), "6000");
    EXPECT_EQ(rewardCalls[0].args.at(3), "true");
    const auto nativeCalls = CallsOn("NativeTemplateADShowBridge");
    ASSERT_EQ(nativeCalls.size(), 1u);
    EXPECT_EQ(nativeCalls[0].args.at(2), "2");
    EXPECT_EQ(nativeCalls[0].args.at(3), "[10, 20, 30, 40]");
    // For the native template the time-out sits at index 5, behind policy, position and
    // orientation; for the other two units here it is at index 2.
    EXPECT_EQ(nativeCalls[0].args.at(5), "7000");
    const auto bannerCalls = CallsOn("BannerADShowBridge");
    ASSERT_EQ(bannerCalls.size(), 1u);
    EXPECT_EQ(bannerCalls[0].args.at(2), "8000");
}

TEST_F(LoadTimingTest, ANewRewardedUnitSendsUnmutedAndTheFlagPersists) {
    CreateManager();
    const auto reward = std::make_shared<RewardVideoAD>("r");
    reward->LoadAD("r");
    // Lets the first load run before the flag changes. The action reads isMuted late, so without
    // this wait the first call might send true as well.
    AwaitUi();
    reward->isMuted = true;
    reward->LoadAD("r");
    // A second load with no new assignment shows that sending the flag does not reset it.
    reward->LoadAD("r");
    AwaitUi();

    const auto calls = CallsOn("RewardVideoADShowBridge");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args.at(3), "false");
    EXPECT_EQ(calls[1].args.at(3), "true");
    EXPECT_EQ(calls[2].args.at(3), "true");
}

TEST_F(LoadTimingTest, TheOrientationIsFixedWhenTheRequestIsMade) {
    CreateManager();
    const auto splash = std::make_shared<SplashAD>("s");
    const auto banner = std::make_shared<BannerAD>("b");
    const auto native = std::make_shared<NativeTemplateAD>("n");
    {
        UiThreadBlock block(activity_);
        splash->LoadAD("s");
        banner->LoadAD("b");
        native->LoadAD("n");
        // At 2340 x 1080 a new request would send "2" or "true". The expected "1" and "false"
        // therefore prove that the portrait value was taken earlier.
        host_->Application().SetScreenSize(2340,
                                           1080);  // rotated before the actions run
    }
    AwaitUi();

    ASSERT_EQ(CallsOn("SplashADBridge").size(), 1u);
    EXPECT_EQ(CallsOn("SplashADBridge")[0].args.at(3), "1");
    ASSERT_EQ(CallsOn("BannerADShowBridge").size(), 1u);
    EXPECT_EQ(CallsOn("BannerADShowBridge")[0].args.at(3), "false");
    ASSERT_EQ(CallsOn("NativeTemplateADShowBridge").size(), 1u);
    EXPECT_EQ(CallsOn("NativeTemplateADShowBridge")[0].args.at(4), "false");
}

TEST_F(LoadTimingTest, AnActionKeepsItsUnitAliveAfterTheCallerDropsIt) {
    CreateManager();
    std::weak_ptr<ADBridge> watch;
    {
        UiThreadBlock block(activity_);
        auto banner = std::make_shared<BannerAD>("b");
        watch = banner;
        banner->LoadAD("b");
        banner->ShowAD();
        // Drops the caller's last reference. With the UI thread held, only the queued load and
        // show can still own the unit, so the check on the next line depends on them.
        banner.reset();
        EXPECT_FALSE(watch.expired());
    }
    AwaitUi();
    EXPECT_EQ(Methods(CallsOn("BannerADShowBridge")),
              (std::vector<std::string>{"LoadAD", "ShowAD"}));
}

}  // namespace
}  // namespace store::testing

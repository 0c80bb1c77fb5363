#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/hostgame/GameFixture.h"

namespace store::testing {
namespace {

using desktop::SimAdKind;

constexpr const char* kBusy =
    "TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载";

class ShopTest : public GameTest {
  protected:
    bool LoadingShown() { return Stack().Runtime().GetNode("SDK/Loading").Shown(); }
    std::string Label() { return Stack().Runtime().GetNode("Menu/Diamonds").Text()->Text(); }
};

// The second tap comes inside the rewarded unit's window: the loading text stays until 2 s
// after it, and only the first tap loads a video.
TEST_F(ShopTest, TwoTapsInsideTheWindowShowTheTextLongerAndLoadOnce) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "");
    GameDriver& game = PlayToMainMenu();
    game.TapWatchVideo();
    EXPECT_TRUE(LoadingShown());
    game.RunFor(1.0);
    game.TapWatchVideo();
    game.RunFor(1.95);
    EXPECT_TRUE(LoadingShown());
    game.RunFor(0.1);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(StoreCount("RewardVideoADShowBridge.LoadAD"), 1);
    EXPECT_EQ(Lines(kBusy), 1u);
    EXPECT_EQ(game.Game().RewardActionsMade(), 1);
}

// Each verified reward adds exactly 100 diamonds, written on the main thread and heard by the
// menu's label; a video closed before its reward adds nothing. The one reward action serves
// every request.
TEST_F(ShopTest, EveryVerifiedRewardAddsOneHundredOnTheMainThread) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 reward@15000 close@15500");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 close@4000");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 reward@5000 close@5200");
    GameDriver& game = PlayToMainMenu();
    EXPECT_EQ(Label(), "钻石: 200");

    game.TapWatchVideo();
    game.RunFor(17.0);
    EXPECT_EQ(game.Diamonds(), 300);
    EXPECT_EQ(Label(), "钻石: 300");

    game.TapWatchVideo();  // closed early
    game.RunFor(6.0);
    EXPECT_EQ(game.Diamonds(), 300);

    game.TapWatchVideo();
    game.RunFor(7.0);
    EXPECT_EQ(game.Diamonds(), 400);
    EXPECT_EQ(StoreCount("RewardVideoADShowBridge.LoadAD"), 3);
    EXPECT_EQ(game.Game().RewardActionsMade(), 1);

    const auto changes = game.BalanceChanges();
    ASSERT_EQ(changes.size(), 2u);
    for (const auto& change : changes) {
        EXPECT_EQ(change.after - change.before, 100);
        EXPECT_TRUE(change.onMainThread);
        EXPECT_EQ(change.thread, "main");
    }
    EXPECT_EQ(Label(), "钻石: 400");
}

// However the reward action arrives, the balance is written on the main thread: run from
// another thread, it is handed over and takes effect in the next frame.
TEST_F(ShopTest, ARewardActionRunOffTheMainThreadIsHandedOver) {
    GameDriver& game = PlayToMainMenu();
    const RewardAction reward = game.Game().Reward();
    std::thread([reward] { reward(); }).join();
    EXPECT_EQ(game.Diamonds(), 200);
    game.Step();
    EXPECT_EQ(game.Diamonds(), 300);
    ASSERT_EQ(game.BalanceChanges().size(), 1u);
    EXPECT_TRUE(game.BalanceChanges()[0].onMainThread);
    EXPECT_EQ(Label(), "钻石: 300");
}

// A reward that comes after the game has gone (a video still playing at the end) is dropped.
TEST_F(ShopTest, ARewardAfterTheGameHasGoneIsDropped) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 reward@3000");
    GameDriver& game = PlayToMainMenu();
    game.TapWatchVideo();
    game.RunFor(1.0);
    driver_.reset();
    Stack().RunFor(4.0);
    bool verified = false;
    for (const auto& delivery : StoreSimulator::Deliveries())
        verified = verified || delivery.method == "onRewardVerify";
    EXPECT_TRUE(verified);  // the store did deliver it
    EXPECT_EQ(Stack().Log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace store::testing

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hostgame/GameFixture.h"

namespace store::testing {
namespace {

using desktop::SimAdKind;

// A first launch and a short session, driven as the simulator drives it: the consent, the
// notice, the SDK start, the splash, songs with their result screens, navigation, a reward
// watched and one closed early, and the back key. What must hold for any such run holds.
TEST_F(GameTest, AFirstLaunchSessionKeepsTheRules) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 reward@15000 close@15500");
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 700, "show@0 close@4000");
    StoreSimulator::AnswerExitCancel(800);
    GameDriver& game = Play();
    game.Launch();
    game.RunFor(1.5);
    game.TapAllow();
    const double consent = game.Now();
    game.RunFor(5.1);
    ASSERT_EQ(game.CurrentScreen(), GameScreens::MainMenu);

    game.TapNavigation(GameScreens::SongList);
    for (int song = 0; song < 3; ++song) {
        game.FinishSong(song == 1, song == 2 ? 1 : 0);
        game.RunFor(2.0);
        if (song == 2) game.CloseUnlockPopup();
        game.RunFor(5.0);
        game.TapBackToMenu();
        game.RunFor(1.0);
    }
    game.TapNavigation(GameScreens::MainMenu);
    game.TapNavigation(GameScreens::OnlineRoom);  // 200 diamonds: the message box
    game.CloseMessageBox();
    game.TapWatchVideo();
    game.RunFor(17.0);
    game.TapWatchVideo();
    game.RunFor(6.0);
    game.TapNavigation(GameScreens::OnlineRoom);  // 300 now
    game.RunFor(1.0);
    game.PressBackKey();
    game.RunFor(2.0);

    EXPECT_EQ(game.CurrentScreen(), GameScreens::OnlineRoom);
    EXPECT_EQ(game.Diamonds(), 300);
    for (const auto& change : game.BalanceChanges()) EXPECT_TRUE(change.onMainThread);
    for (const auto& call : StoreSimulator::Calls())
        EXPECT_GE(static_cast<double>(call.time) / 1000.0, consent - 0.02) << call.method;
    EXPECT_EQ(StoreCount("SplashADBridge.LoadAD"), 1);
    EXPECT_EQ(StoreCount("RewardVideoADShowBridge.LoadAD"), 2);
    EXPECT_EQ(StoreCount("VivoSDKInitializer.ExitGame"), 1);
    EXPECT_GE(StoreCount("InterstitialADShowBridge.LoadAD"), 3);
    EXPECT_GE(StoreCount("BannerADShowBridge.LoadAD"), 1);
    EXPECT_EQ(Stack().Log().Count(LogLevel::Error), 0u);
    EXPECT_FALSE(game.HasQuit());
}

}  // namespace
}  // namespace store::testing

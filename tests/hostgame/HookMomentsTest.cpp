#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hostgame/GameFixture.h"

namespace store::testing {
namespace {

using desktop::GameOptions;

struct Entry {
    int diamonds;
    bool enters;
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << e.diamonds << " diamonds";
    }
};

class OnlineRoomTest : public GameTest, public ::testing::WithParamInterface<Entry> {};

// Below the entry price the game's message box opens and nothing else happens: no screen
// change, no call into the layer, no line.
TEST_P(OnlineRoomTest, TheEntryPriceDecidesBeforeAnyCall) {
    GameOptions options;
    options.startDiamonds = GetParam().diamonds;
    options.onlineEntryPrice = 300;
    GameDriver& game = PlayToMainMenu(options);
    game.RunFor(1.0);  // the pacing would accept an interstitial now
    game.TapNavigation(GameScreens::OnlineRoom);
    game.RunFor(1.0);
    if (GetParam().enters) {
        EXPECT_EQ(game.CurrentScreen(), GameScreens::OnlineRoom);
        EXPECT_EQ(Lines("ShowAd"), 1u);
        EXPECT_EQ(Lines("OnClick!!!"), 1u);
        EXPECT_EQ(StoreCount("InterstitialADShowBridge.LoadAD"), 1);
        return;
    }
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
    EXPECT_TRUE(game.PopupOpen(GameScreens::MessageBox));
    EXPECT_EQ(Stack().Runtime().GetNode("GameOverlay/MessageBox/Text").Text()->Text(),
              "钻石不足，进入联机房间需要300钻石");
    EXPECT_EQ(Lines("ShowAd"), 0u);
    EXPECT_EQ(Lines("OnClick!!!"), 0u);
    EXPECT_EQ(StoreCount("InterstitialADShowBridge.LoadAD"), 0);
    game.CloseMessageBox();
    EXPECT_FALSE(game.PopupOpen(GameScreens::MessageBox));
}

INSTANTIATE_TEST_SUITE_P(Balances, OnlineRoomTest,
                         ::testing::Values(Entry{200, false}, Entry{299, false}, Entry{300, true}),
                         [](const auto& param) {
                             return std::to_string(param.param.diamonds) + "Diamonds";
                         });

TEST_F(GameTest, ANavigationTapThreeSecondsAfterAnAcceptedOneOpensItsScreenButNoAd) {
    GameDriver& game = PlayToMainMenu();
    game.RunFor(1.0);
    game.TapNavigation(GameScreens::SongList);
    EXPECT_EQ(game.CurrentScreen(), GameScreens::SongList);
    game.RunFor(3.0);
    game.TapNavigation(GameScreens::MainMenu);
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
    EXPECT_EQ(Lines("ShowAd"), 2u);
    EXPECT_EQ(Lines("OnClick!!!"), 2u);
    EXPECT_EQ(StoreCount("InterstitialADShowBridge.LoadAD"), 1);
    // The game opens the screen, then asks for the ad, then writes its line.
    const auto texts = Stack().Log().Texts();
    const auto first = std::find(texts.begin(), texts.end(), "ShowAd");
    ASSERT_NE(first, texts.end());
    EXPECT_NE(std::find(first, texts.end(), "OnClick!!!"), texts.end());
    EXPECT_LT(EventTime("open screen 2 (SongList), animated"),
              EventTime("call ShowInterstitialAdA (navigation to 2)") + 1e-9);
    // Both happen in one frame, so the journal's order is what tells them apart.
    const auto events = EventTexts();
    const auto opened =
        std::find(events.begin(), events.end(), "open screen 2 (SongList), animated");
    ASSERT_NE(opened, events.end());
    EXPECT_NE(std::find(opened, events.end(), "call ShowInterstitialAdA (navigation to 2)"),
              events.end());
}

struct Sequence {
    const char* name;
    bool newBest;
    int unlockedSongs;
    double requestAfter;  // seconds from the result's display to its interstitial request
    friend std::ostream& operator<<(std::ostream& out, const Sequence& s) { return out << s.name; }
};

class ResultSequenceTest : public GameTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(ResultSequenceTest, AsksForTheInterstitialAtTheEndOfTheEntrance) {
    GameDriver& game = PlayToMainMenu();
    game.TapNavigation(GameScreens::SongList);
    game.RunFor(6.0);  // the navigation's own request is well past
    game.FinishSong(GetParam().newBest, GetParam().unlockedSongs);
    if (GetParam().unlockedSongs > 0) game.CloseUnlockPopup();
    game.RunFor(GetParam().requestAfter + 1.0);
    const double displayed = EventTime("result displayed");
    ASSERT_GT(displayed, 0);
    const auto requests = LineTimes("ShowAd");
    ASSERT_EQ(requests.size(), 2u);  // the navigation's, then the result screen's
    EXPECT_NEAR(requests[1] - displayed, GetParam().requestAfter, 0.05);
    // Accepted: more than 5 s since the navigation's request.
    EXPECT_EQ(StoreCount("InterstitialADShowBridge.LoadAD"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultSequenceTest,
    ::testing::Values(Sequence{"Plain", false, 0, 5.0}, Sequence{"NewBest", true, 0, 6.0},
                      // Closed at once, the popup still waits out its 1.5 s first.
                      Sequence{"UnlockedAndClosedAtOnce", false, 2, 2 + 1.5 + 3.8}),
    [](const auto& param) { return std::string(param.param.name); });

// With unlocked songs the sequence waits for the unlock popup, however long it stays, then
// asks 0.8 + 2 + 1 s after it closed (found within one 0.1 s check).
TEST_F(GameTest, UnlockedSongsWaitForThePopupToClose) {
    GameDriver& game = PlayToMainMenu();
    game.TapNavigation(GameScreens::SongList);
    game.RunFor(6.0);
    game.FinishSong(/*newBest=*/true, /*unlockedSongs=*/1);
    EXPECT_EQ(game.TopScreen(), GameScreens::UnlockPopup);
    game.RunFor(12.0);
    EXPECT_EQ(LineTimes("ShowAd").size(), 1u);
    game.CloseUnlockPopup();
    const double closed = game.Now();
    EXPECT_EQ(game.TopScreen(), GameScreens::Result);
    game.RunFor(5.0);
    const auto requests = LineTimes("ShowAd");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(requests[1] - closed, 3.8 - 0.02);
    EXPECT_LE(requests[1] - closed, 3.9 + 0.05);
}

// Back-to-menu opens the song list first, then asks for a banner; a second round inside the
// banner's 3 s window loads no second banner.
TEST_F(GameTest, BackToMenuOpensTheSongListThenAsksForABanner) {
    GameDriver& game = PlayToMainMenu();
    game.TapNavigation(GameScreens::SongList);
    game.FinishSong();
    game.TapBackToMenu();
    EXPECT_EQ(game.CurrentScreen(), GameScreens::SongList);
    const auto texts = EventTexts();
    const auto open =
        std::find(texts.begin(), texts.end(), "open screen 2 (SongList), no animation");
    ASSERT_NE(open, texts.end());
    EXPECT_EQ(*(open + 1), "call ShowBanner");
    EXPECT_EQ(StoreCount("BannerADShowBridge.LoadAD"), 1);

    game.RunFor(1.0);
    game.FinishSong();
    game.TapBackToMenu();
    EXPECT_EQ(game.CurrentScreen(), GameScreens::SongList);
    EXPECT_EQ(StoreCount("BannerADShowBridge.LoadAD"), 1);
    EXPECT_EQ(Lines("TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载"), 1u);
}

// A result screen left before its sequence ends asks for no ad: the screen and its task go.
TEST_F(GameTest, AResultScreenLeftEarlyAsksForNoInterstitial) {
    GameDriver& game = PlayToMainMenu();
    game.TapNavigation(GameScreens::SongList);
    game.RunFor(6.0);
    game.FinishSong();
    game.RunFor(1.0);
    game.TapBackToMenu();
    game.RunFor(6.0);
    EXPECT_EQ(LineTimes("ShowAd").size(), 1u);  // the navigation's only
}

}  // namespace
}  // namespace store::testing

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storelayer/sdk/ConstantValueSettings.h"
#include "tests/hostgame/GameFixture.h"

namespace store::testing {
namespace {

using Calls = std::vector<std::string>;

TEST_F(GameTest, AFirstLaunchGoesThroughTheGateIntoTheGame) {
    GameDriver& game = Play();
    game.Launch();
    EXPECT_EQ(game.CurrentScreen(), GameScreens::Launch);
    EXPECT_TRUE(game.ConsentPanelShown());
    EXPECT_FALSE(game.NoticeShown());
    game.RunFor(1.0);
    EXPECT_EQ(StoreCalls(), Calls{});

    game.TapAllow();
    EXPECT_FALSE(game.ConsentPanelShown());
    EXPECT_TRUE(game.NoticeShown());
    EXPECT_EQ(Stack().Host().Preferences().GetInt("IsAgreePrivacy", 0), 1);
    EXPECT_EQ(StoreCalls(),
              (Calls{"VivoSDKInitializer.InitBaseSDK_NoLogin", "VivoSDKInitializer.InitADSDK"}));

    game.RunFor(2.0);
    EXPECT_EQ(game.CurrentScreen(), GameScreens::Splash);
    EXPECT_EQ(StoreCount("SplashADBridge.LoadAD"), 1);
    EXPECT_NE(EventTime("open screen 9 (Splash), no animation"), -1);

    game.RunFor(3.1);  // the splash screen's own 3 s
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
    EXPECT_EQ(Stack().Runtime().GetNode("Menu/Diamonds").Text()->Text(), "钻石: 200");
    EXPECT_EQ(Stack().Host().Log().Count(LogLevel::Error), 0u);
}

// Whatever the player does while the consent panel waits, the store hears nothing; not-allow
// then ends the app with nothing stored (the back key there too: see the next test).
TEST_F(GameTest, NothingReachesTheStoreBeforeConsent) {
    GameDriver& game = Play();
    game.Launch();
    game.RunFor(10.0);
    game.TapConsentLink(1);
    EXPECT_TRUE(Stack().Runtime().GetNode("Privacy/PolicyDetails").IsActive());
    game.TapPolicyLink();
    game.RunFor(10.0);
    EXPECT_EQ(StoreCalls(), Calls{});
    game.TapNotAllow();
    EXPECT_TRUE(game.HasQuit());
    EXPECT_EQ(Lines("Quit"), 1u);
    EXPECT_EQ(Stack().Host().Preferences().GetInt("IsAgreePrivacy", 0), 0);
    EXPECT_EQ(StoreCalls(), Calls{});
}

// A returning player of a login build: consent is found, the base SDK starts with login at
// once, and the login leads to the real-name query.
TEST_F(GameTest, AReturningPlayerInLoginModeGoesStraightToTheNotice) {
    Stack().Host().Preferences().SetInt("IsAgreePrivacy", 1);
    desktop::GameOptions options;
    options.loginAndRealName = true;
    GameDriver& game = Play(options);
    game.Launch();
    EXPECT_FALSE(game.ConsentPanelShown());
    EXPECT_TRUE(game.NoticeShown());
    EXPECT_EQ(StoreCalls(),
              (Calls{"VivoSDKInitializer.InitBaseSDK", "VivoSDKInitializer.InitADSDK"}));
    game.RunFor(1.0);
    EXPECT_EQ(StoreCount("VivoSDKInitializer.RealNameInfo"), 1);
    game.RunFor(5.1);
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
}

TEST_F(GameTest, ThePrivacyButtonOpensThePolicyPage) {
    GameDriver& game = PlayToMainMenu();
    game.TapPrivacy();
    const auto urls = Stack().Host().Application().OpenedUrls();
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back(), STORE_PRIVACY_POLICY_URL);
    EXPECT_NE(EventTime("call Privacy"), -1);
}

// The back key on the consent screen closes the game as Android's back key closes an app on
// its first screen: no store call, nothing stored, one info line and no error.
TEST_F(GameTest, TheBackKeyOnTheConsentScreenClosesTheGame) {
    GameDriver& game = Play();
    game.Launch();
    game.RunFor(2.0);
    game.PressBackKey();
    game.RunFor(1.0);
    EXPECT_TRUE(game.HasQuit());
    EXPECT_EQ(StoreCalls(), Calls{});
    EXPECT_EQ(Stack().Host().Preferences().GetInt("IsAgreePrivacy", 0), 0);
    EXPECT_EQ(Lines("Back key before the player agreed to the privacy policy: the app closes"), 1u);
    EXPECT_EQ(Stack().Host().Log().Count(LogLevel::Error), 0u);
}

TEST_F(GameTest, TheBackKeyInTheGameAsksForTheStoresExitDialog) {
    GameDriver& game = PlayToMainMenu();
    StoreSimulator::AnswerExitConfirm(500);
    game.PressBackKey();
    EXPECT_EQ(StoreCount("VivoSDKInitializer.ExitGame"), 1);
    game.RunFor(1.0);
    EXPECT_TRUE(game.HasQuit());
}

// The console is a screen of its own helper's making; without its file the button says so
// clearly and the game stays where it is.
TEST_F(GameTest, TheConsoleButtonWithoutItsScreenLogsAClearError) {
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("screens_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry :
         std::filesystem::directory_iterator(desktop::GameOptions::DefaultScreensDir())) {
        if (entry.path().filename() != "console.json")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    desktop::GameOptions options;
    options.screensDir = folder;
    GameDriver& game = PlayToMainMenu(options);
    game.TapNavigation(GameScreens::Console);
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Error),
              Calls{"SampleGame: screen 20 (Console) cannot open: its screen data console.json "
                    "is missing"});
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
    std::filesystem::remove_all(folder);
}

TEST_F(GameTest, DriverActionsTheScreenDoesNotOfferAreRefused) {
    GameDriver& game = PlayToMainMenu();
    EXPECT_THROW(game.TapAllow(), GameDriver::DriverError);
    EXPECT_THROW(game.TapBackToMenu(), GameDriver::DriverError);
    EXPECT_THROW(game.FinishSong(), GameDriver::DriverError);
    EXPECT_THROW(game.TapNavigation(GameScreens::Result), GameDriver::DriverError);
    EXPECT_EQ(game.CurrentScreen(), GameScreens::MainMenu);
}

}  // namespace
}  // namespace store::testing

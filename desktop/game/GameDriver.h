#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/game/GameScreens.h"
#include "desktop/game/SampleGame.h"
#include "desktop/runtime/DesktopHost.h"

namespace store::desktop {

// What a player does with the sample game, and what the game's state is, for the simulator
// and the tests. It plays on a desktop host that the caller owns and that outlives it: the
// host's runtime and services only, so it plays on whatever stack the caller built around it.
//
// Time. Every action (but FinishSong, see there) runs exactly one frame of FrameSeconds() (1/60 s
// by default) of virtual time: a tap is queued and delivered in that frame, a game step runs inside
// it, and a screen change it asks for takes place at that frame's end, so the new screen is current
// when the action returns (its components start in the next frame). RunFor and Step move time on
// without the player doing anything; the store simulator delivers its events as time passes.
//
// Errors. An action that the current screen does not offer (allow when no consent panel is
// shown, back-to-menu off the result screen, a navigation target with no button here) throws
// DriverError naming the action and the screen, and runs no frame: a real player cannot tap
// what is not on screen, so a scenario that does is wrong.
//
// A first launch, then the game:
//
//   DesktopStack stack;
//   GameDriver game(stack.Host());
//   game.Launch();                 // screen 0: manager, consent gate; the consent panel shows
//   game.RunFor(1.0);
//   game.TapAllow();               // "IsAgreePrivacy" = 1, the notice, the SDKs start
//   game.RunFor(2.0);              // hand-over: splash ad requested, splash screen 9 opens
//   game.RunFor(3.0);              // the splash screen opens the main menu
//   game.TapNavigation(GameScreens::SongList);
//   game.FinishSong(/*newBest=*/true);  // the result screen and its sequence
//   game.RunFor(7.0);
//   game.TapBackToMenu();          // song list, then a banner
//   game.TapNavigation(GameScreens::MainMenu);
//   game.TapWatchVideo();          // opens the shop popup first when it is closed
//   game.RunFor(20.0);             // the video plays; a verified reward adds 100 diamonds
//   game.PressBackKey();           // the store's exit dialog
class GameDriver {
  public:
    struct DriverError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit GameDriver(DesktopHost& host, GameOptions options = {},
                        double frameSeconds = 1.0 / 60.0);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // --- the app ---
    // Starts the app: the first screen (0), whose components are created at once; the
    // frame then runs their start-up steps (the consent gate decides here).
    void Launch();

    // --- the consent screen (screen 0) ---
    void TapAllow();
    void TapNotAllow();
    // The button that opens the privacy policy page in the browser (the gate's YSZC).
    void TapPolicyLink();
    // The n-th link of the consent text: 0 shows the user agreement panel, 1 the privacy
    // policy panel (LinkText).
    void TapConsentLink(int index);
    bool ConsentPanelShown() const;
    bool NoticeShown() const;

    // --- the game ---
    // The navigation button of the current screen whose target is `target` (main menu:
    // SongList, OnlineRoom, Console; song list, online room and result screen: MainMenu).
    // Towards the online room with fewer diamonds than the entry price, the game's message
    // box opens and nothing else happens.
    void TapNavigation(int target);
    // A song from the song list is played to its end (song list only); the result screen
    // opens with the result. Two frames: the screen change, then the result screen's
    // start-up step, which displays the result, opens the unlock popup over it when songs
    // were unlocked, and starts the entrance sequence.
    void FinishSong(bool newBest = false, int unlockedSongs = 0);
    void CloseUnlockPopup();
    // The result screen's back-to-menu button: the song list opens, then a banner is asked.
    void TapBackToMenu();
    // The main menu's shop popup.
    void OpenShop();
    void CloseShop();
    // The shop popup's watch-a-video button (main menu; opens the shop first when closed,
    // which takes one more frame).
    void TapWatchVideo();
    // The main menu's privacy button: the privacy policy page opens in the browser.
    void TapPrivacy();
    void CloseMessageBox();
    // The Android back key, seen by the manager's frame step in this frame.
    void PressBackKey();

    // --- time ---
    void Step();
    void RunFor(double seconds);
    double FrameSeconds() const { return frameSeconds_; }
    // Virtual seconds since the start of the run.
    double Now() const;

    // --- the game's state ---
    int CurrentScreen() const { return game_->CurrentScreen(); }
    // The most recently opened screen, popups included.
    int TopScreen() const { return game_->TopScreen(); }
    bool PopupOpen(int screenId) const { return game_->PopupOpen(screenId); }
    int Diamonds() const { return game_->Profile().Diamonds(); }
    // Every change of the diamond balance, as the profile store recorded and announced it,
    // with the thread it happened on.
    std::vector<BalanceChange> BalanceChanges() const { return game_->Profile().Changes(); }
    // The game's journal: screens opened (with data and animation flag), popups, message
    // boxes, results displayed, the result sequence's animations, and each call the game
    // makes into the layer ("call ShowInterstitialAdA ...", "call ShowBanner",
    // "call ShowTxt, ShowRewardVideo", "call Privacy").
    std::vector<GameEvent> Events() const { return game_->Events(); }
    // Whether the app has ended (not-allow, or a confirmed exit).
    bool HasQuit() const;

    SampleGame& Game() { return *game_; }
    DesktopHost& Host() { return host_; }

  private:
    // Node of the current screen by path; throws DriverError when it is absent or not on
    // screen.
    Node& Control(std::string_view action, std::string_view path) const;
    void TapControl(std::string_view action, std::string_view path);
    // Runs `step` inside the next frame, as the game's own code runs.
    void RunInFrame(std::function<void()> step);
    std::string ScreenText() const;

    DesktopHost& host_;
    std::unique_ptr<SampleGame> game_;
    const double frameSeconds_;
};

}  // namespace store::desktop

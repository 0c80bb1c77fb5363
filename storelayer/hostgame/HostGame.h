#pragma once

#include <optional>
#include <string>

#include "storelayer/platform/Callback.h"

namespace store {

// The contract between the layer and the game that hosts it.
//
// The layer calls the game at two points:
//   - the consent gate's hand-over opens the game's splash screen through IHostGame:
//     OpenScreen(kSplashScreen, no data, no animation), on the main loop thread;
//   - a verified rewarded video runs the RewardAction the game passed to
//     VivoSDKManager::ShowRewardVideo (the manager hands it to the main loop thread).
//
// The game calls the layer at five moments, always through VivoSDKManager::Instance() (it
// keeps no reference of its own), on its main thread, and reads no result:
//   - result screen, back-to-menu: open the song list without animation, then ShowBanner();
//   - any screen-navigation button: open the target screen with animation, then
//     ShowInterstitialAdA(), then the debug line "OnClick!!!" (a tap towards the online room
//     with too few diamonds opens the game's message box instead, and nothing else);
//   - result screen, end of its entrance sequence: ShowInterstitialAdA();
//   - shop popup, watch-a-video: ShowTxt(), then ShowRewardVideo(reward) with one
//     RewardAction made at the first request and passed again on every later one;
//   - main menu, privacy button: Privacy().

// The screen of the game's screen list that the consent gate opens.
inline constexpr int kSplashScreen = 9;

// The game's reward for a verified rewarded video: no arguments.
using RewardAction = Callback<>;

// What the game implements for the layer. The game installs it at start-up.
class IHostGame {
  public:
    virtual ~IHostGame() = default;
    // Opens one of the game's screens by its identifier in the game's screen list.
    virtual void OpenScreen(int screenId, const std::optional<std::string>& data, bool animate) = 0;
};

void InstallHostGame(IHostGame* game);
// Throws std::logic_error when no game is installed.
IHostGame& HostGame();

}  // namespace store

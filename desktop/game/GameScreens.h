#pragma once

#include <string_view>
#include <vector>

#include "storelayer/hostgame/HostGame.h"

namespace store::desktop {

// The sample game's screen list. A full screen replaces the runtime's screen (its data is a
// file of the screens folder); a popup opens over the current screen (its node is part of a
// screen's data, with a Popup component naming its id).
struct GameScreens {
    static constexpr int Launch = 0;  // the first screen: SDK manager, consent gate
    static constexpr int MainMenu = 1;
    static constexpr int SongList = 2;
    static constexpr int Result = 3;
    static constexpr int OnlineRoom = 4;
    static constexpr int Splash = kSplashScreen;  // 9, opened by the consent gate
    static constexpr int Console = 20;            // the SDK test console (console.json)
    static constexpr int UnlockPopup = 30;        // over the result screen
    static constexpr int ShopPopup = 31;          // over the main menu
    static constexpr int MessageBox = 32;         // over any screen
};

struct GameScreenInfo {
    int id;
    std::string_view name;  // the "screen" name of its data; unique in the list
    std::string_view file;  // empty for a popup
};

const std::vector<GameScreenInfo>& GameScreenList();
// The entry of `id`; null when the list has none.
const GameScreenInfo* FindGameScreen(int id);

}  // namespace store::desktop

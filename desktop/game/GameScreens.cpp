/*
 * Holds the fixed table that maps screen ids to names and data files. An empty file marks a popup,
 * which is how SampleGame chooses between opening a popup and replacing the screen.
 */
#include "desktop/game/GameScreens.h"

namespace store::desktop {

const std::vector<GameScreenInfo>& GameScreenList() {
    static const std::vector<GameScreenInfo> list = {
        {GameScreens::Launch, "Launch", "launch.json"},
        {GameScreens::MainMenu, "MainMenu", "menu.json"},
        {GameScreens::SongList, "SongList", "songs.json"},
        {GameScreens::Result, "Result", "result.json"},
        {GameScreens::OnlineRoom, "OnlineRoom", "online.json"},
        {GameScreens::Splash, "Splash", "splash.json"},
        {GameScreens::Console, "Console", "console.json"},
        {GameScreens::UnlockPopup, "UnlockPopup", ""},
        {GameScreens::ShopPopup, "ShopPopup", ""},
        {GameScreens::MessageBox, "MessageBox", ""},
    };
    return list;
}

const GameScreenInfo* FindGameScreen(int id) {
    // The table is static and is not changed, so the returned pointer stays valid for callers to
    // keep.
    for (const auto& info : GameScreenList())
        if (info.id == id) return &info;
    return nullptr;
}

}  // namespace store::desktop

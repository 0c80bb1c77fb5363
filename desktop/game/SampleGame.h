#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/game/GameScreens.h"
#include "desktop/game/ProfileStore.h"
#include "desktop/runtime/DesktopHost.h"
#include "storelayer/hostgame/HostGame.h"

namespace store::desktop {

class Popup;

// The result of a finished song, as the result screen shows it.
struct SongResult {
    std::string song;  // empty: the song last played from the song list
    int score = 1000;
    bool newBest = false;
    int unlockedSongs = 0;
};

// The result as the data of the result screen (JSON), and back; data that is absent or not
// a result reads as the defaults.
std::string ResultData(const SongResult& result);
SongResult ParseResultData(const std::optional<std::string>& data);

// One step of the game, for the journal.
struct GameEvent {
    double seconds = 0;  // virtual seconds since the start of the run
    std::string what;
};

struct GameOptions {
    // Folder of the screen files of GameScreenList().
    std::filesystem::path screensDir = DefaultScreensDir();
    int startDiamonds = 200;
    int onlineEntryPrice = 300;
    // The first screen's manager starts the base SDK with account login, as a login build's
    // screen data would set it (screens/launch.json leaves it off).
    bool loginAndRealName = false;

    static std::filesystem::path DefaultScreensDir();
};

// The sample host game: a music-tiles game reduced to its screens, its screen manager, its
// diamond balance and the moments at which it calls the layer. It is not part of the layer;
// it keeps the host-game contract (hostgame/HostGame.h) on the desktop runtime's services,
// driven by the screen files of desktop/game/screens. Whoever builds the stack (the JVM, the
// activity, the store) hands it the host.
//
// While it lives it is the installed host game and the game its components reach through
// Current(). It calls the manager through VivoSDKManager::Instance() each time. Main loop
// thread, except OpenScreen, which any thread may call (it hands itself over).
class SampleGame final : public IHostGame {
  public:
    explicit SampleGame(DesktopHost& host, GameOptions options = {});
    ~SampleGame() override;
    SampleGame(const SampleGame&) = delete;
    SampleGame& operator=(const SampleGame&) = delete;

    // The running game; throws std::logic_error when there is none.
    static SampleGame& Current();

    // The game's screen manager. A full screen changes the runtime's screen (at the end of
    // the frame when asked during one) and closes the popups; a popup opens over it. A screen
    // that cannot be opened is an error line, and the game stays where it is.
    void OpenScreen(int screenId, const std::optional<std::string>& data, bool animate) override;
    void ClosePopup(int screenId);

    // The app starts: the first screen.
    void Launch();

    // --- the game's moments (main loop thread) ---
    // A navigation button towards `target`.
    void Navigate(int target);
    // A song started from the song list.
    void PlaySong(const std::string& song);
    // A song ended: the result screen opens with it.
    void FinishSong(SongResult result);
    // The result screen's back-to-menu button.
    void BackToMenu();
    // The shop popup's watch-a-video button.
    void WatchVideo();
    // The main menu's privacy button.
    void OpenPrivacy();
    // The game's own message box, over any screen.
    void ShowMessage(const std::string& text);

    // The reward for a verified rewarded video, made at the first request and the same one
    // after: 100 diamonds, written on the main thread (an action that arrives on another
    // thread is handed over to it).
    const RewardAction& Reward();

    // --- state ---
    // The full screen on display (-1 before the first); a screen whose name the list does not
    // know counts as the one last asked for.
    int CurrentScreen() const;
    // The most recently opened screen, popups included.
    int TopScreen() const;
    bool PopupOpen(int screenId) const;
    // The data the current full screen was opened with.
    const std::optional<std::string>& ScreenData() const { return screenData_; }
    ProfileStore& Profile() { return *profile_; }
    int OnlineEntryPrice() const { return options_.onlineEntryPrice; }
    int RewardActionsMade() const { return rewardActionsMade_; }
    std::vector<GameEvent> Events() const;
    // Adds a line to the journal.
    void Note(std::string what);
    // A choice the game or the layer made that a player cannot see (an ad not asked for, a
    // request refused): a journal line, and told to the decision listener at once.
    void Decide(const std::string& what);
    void OnDecision(std::function<void(const std::string&)> listener);
    // The result screen's and the navigation's interstitial, through the pacing timer.
    void AskInterstitial(const std::string& moment);

    DesktopHost& Host() { return host_; }

    // Popups make themselves known when their screen is created.
    void AttachPopup(int screenId, const std::shared_ptr<Popup>& popup);

  private:
    void OpenFullScreen(const GameScreenInfo& info, const std::optional<std::string>& data,
                        bool animate);
    void OpenPopup(const GameScreenInfo& info);
    void CloseAllPopups();
    double Seconds() const;

    DesktopHost& host_;
    const GameOptions options_;
    const std::thread::id mainThread_;
    std::shared_ptr<ProfileStore> profile_;
    std::optional<RewardAction> reward_;
    int rewardActionsMade_ = 0;

    int requestedScreen_ = -1;
    std::optional<std::string> screenData_;
    std::vector<int> opened_;  // the current full screen, then the popups over it, in order
    std::map<int, std::weak_ptr<Popup>> popups_;
    std::string playing_;

    // Work handed over to the main thread runs only while the game lives.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::function<void(const std::string&)> decisionListener_;
    mutable std::mutex journalMutex_;
    std::vector<GameEvent> journal_;
};

}  // namespace store::desktop

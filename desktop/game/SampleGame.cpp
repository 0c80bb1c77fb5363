/*
 * Runs the sample game: it opens screens and popups, keeps a journal and calls the ad and privacy
 * functions of the SDK manager. Components reach the single instance through Current(), and
 * OpenScreen is the common way in for screen changes, sending popups and full screens down
 * separate paths. opened_ lists the requested full screen first and the popups above it in opening
 * order; TopScreen, PopupOpen and the closing code rely on that order. Screen changes belong to
 * the thread that built the game, so calls from other threads are posted there.
 */
#include "desktop/game/SampleGame.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "desktop/game/GameComponents.h"
#include "desktop/game/PacedRequest.h"
#include "desktop/runtime/Runtime.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/Services.h"
#include "storelayer/sdk/VivoSDKManager.h"

#ifndef STORE_GAME_SCREENS_DIR
// Without a folder from the build, the path is relative to the working directory.
#define STORE_GAME_SCREENS_DIR "screens"
#endif

namespace store::desktop {
namespace {

// Set by the constructor and cleared by the destructor, so one game exists at a time and another
// may follow it.
SampleGame* current = nullptr;

// What one verified rewarded video earns.
constexpr int kRewardDiamonds = 100;

std::string Describe(const GameScreenInfo& info) {
    return "screen " + std::to_string(info.id) + " (" + std::string(info.name) + ")";
}

}  // namespace

std::string ResultData(const SongResult& result) {
    return nlohmann::json{{"song", result.song},
                          {"score", result.score},
                          {"newBest", result.newBest},
                          {"unlockedSongs", result.unlockedSongs}}
        .dump();
}

SongResult ParseResultData(const std::optional<std::string>& data) {
    SongResult result;
    if (!data) return result;
    // With exceptions turned off, text that does not parse yields a discarded value. That is not
    // an object, so the default result is returned; keys missing from a valid object keep their
    // defaults too.
    const auto json = nlohmann::json::parse(*data, nullptr, false);
    if (!json.is_object()) return result;
    result.song = json.value("song", result.song);
    result.score = json.value("score", result.score);
    result.newBest = json.value("newBest", result.newBest);
    result.unlockedSongs = json.value("unlockedSongs", result.unlockedSongs);
    return result;
}

std::filesystem::path GameOptions::DefaultScreensDir() {
    return STORE_GAME_SCREENS_DIR;
}

SampleGame::SampleGame(DesktopHost& host, GameOptions options)
    : host_(host),
      options_(std::move(options)),
      mainThread_(std::this_thread::get_id()),
      profile_(std::make_shared<ProfileStore>(options_.startDiamonds, mainThread_)) {
    // Checked before anything is registered, so a rejected second game leaves the running one as
    // it was.
    if (current != nullptr) throw std::logic_error("SampleGame: a game is already running");
    current = this;
    RegisterGameComponents(host_.Components());
    for (const auto& info : GameScreenList()) {
        // Popups have no data file of their own, so there is nothing to map for them.
        if (!info.file.empty()) host_.Runtime().MapScreen(info.id, options_.screensDir / info.file);
    }
    InstallHostGame(this);
}

SampleGame::~SampleGame() {
    // Hands the host game role back to the host's own game, so the layer is not left pointing at
    // this object.
    InstallHostGame(&host_.Game());
    current = nullptr;
}

SampleGame& SampleGame::Current() {
    if (current == nullptr) throw std::logic_error("SampleGame: no game is running");
    return *current;
}

double SampleGame::Seconds() const {
    return host_.Clock().ElapsedSeconds();
}

void SampleGame::Note(std::string what) {
    std::lock_guard lock(journalMutex_);
    journal_.push_back({Seconds(), std::move(what)});
}

void SampleGame::Decide(const std::string& what) {
    Note("decision: " + what);
    // Called after Note has released the journal lock, so the listener may call Note or Events
    // itself.
    if (decisionListener_) decisionListener_(what);
}

void SampleGame::OnDecision(std::function<void(const std::string&)> listener) {
    decisionListener_ = std::move(listener);
}

void SampleGame::AskInterstitial(const std::string& moment) {
    Note("call ShowInterstitialAdA (" + moment + ")");
    if (auto refusal = RequestPaced(VivoSDKManager::Instance(),
                                    &VivoSDKManager::ShowInterstitialAdA, "interstitial", 5.0))
        Decide(*refusal);
}

std::vector<GameEvent> SampleGame::Events() const {
    // Returns a copy made under the lock, so the caller can walk it while new entries are added.
    std::lock_guard lock(journalMutex_);
    return journal_;
}

// ---------------------------------------------------------------- screen manager

void SampleGame::Launch() {
    OpenScreen(GameScreens::Launch, std::nullopt, false);
    // Outside a frame the screen is built at once, so this lands before any component step.
    if (options_.loginAndRealName) {
        if (VivoSDKManager* manager = VivoSDKManager::TryInstance())
            manager->loginAndRealName = true;
    }
}

void SampleGame::OpenScreen(int screenId, const std::optional<std::string>& data, bool animate) {
    if (std::this_thread::get_id() != mainThread_) {
        // The posted call may run after the game is gone. It holds only a weak token, and once
        // that has expired the call is dropped without touching this.
        std::weak_ptr<const int> alive = alive_;
        MainThread().Post([this, alive, screenId, data, animate] {
            if (alive.lock()) OpenScreen(screenId, data, animate);
        });
        return;
    }
    const GameScreenInfo* info = FindGameScreen(screenId);
    if (info == nullptr) {
        LogError("SampleGame: there is no screen " + std::to_string(screenId) +
                 " in the game's screen list");
        return;
    }
    if (info->file.empty()) {
        OpenPopup(*info);
    } else {
        OpenFullScreen(*info, data, animate);
    }
}

void SampleGame::OpenFullScreen(const GameScreenInfo& info, const std::optional<std::string>& data,
                                bool animate) {
    const std::filesystem::path file = options_.screensDir / info.file;
    // Both failure paths return before any state changes, so the current screen, its popups and
    // its data stay as they were.
    if (!std::filesystem::exists(file)) {
        LogError("SampleGame: " + Describe(info) + " cannot open: its screen data " +
                 std::string(info.file) + " is missing");
        return;
    }
    try {
        host_.Runtime().OpenMappedScreen(info.id);
    } catch (const std::exception& e) {
        LogError("SampleGame: " + Describe(info) + " cannot open: " + e.what());
        return;
    }
    Note("open " + Describe(info) + (data ? " with " + *data : std::string()) +
         (animate ? ", animated" : ", no animation"));
    // Must come before opened_ is replaced, since the popups to close are read from it. The
    // journal therefore shows the new screen first and the closed popups after it.
    CloseAllPopups();
    requestedScreen_ = info.id;
    screenData_ = data;
    opened_ = {info.id};
}

void SampleGame::AttachPopup(int screenId, const std::shared_ptr<Popup>& popup) {
    popups_[screenId] = popup;
}

void SampleGame::OpenPopup(const GameScreenInfo& info) {
    auto popup = popups_[info.id].lock();
    // The entry may belong to a popup of an earlier screen, so being attached is not enough; the
    // runtime must still count it as live.
    if (!popup || !host_.Runtime().IsLive(*popup)) {
        LogError("SampleGame: popup " + Describe(info) + " is not on this screen");
        return;
    }
    popup->Node().Show();
    // Reopening a popup moves it to the top instead of listing it twice: {3, 30, 32} becomes {3,
    // 32, 30} when 30 is opened again.
    std::erase(opened_, info.id);
    opened_.push_back(info.id);
    Note("popup " + std::string(info.name) + " opened");
}

void SampleGame::ClosePopup(int screenId) {
    auto popup = popups_[screenId].lock();
    if (popup && host_.Runtime().IsLive(*popup)) popup->Node().Hide();
    // The node is hidden in any case, but a popup that was not listed as open leaves no journal
    // entry.
    if (std::find(opened_.begin(), opened_.end(), screenId) == opened_.end()) return;
    std::erase(opened_, screenId);
    const GameScreenInfo* info = FindGameScreen(screenId);
    Note("popup " + std::string(info ? info->name : "?") + " closed");
}

void SampleGame::CloseAllPopups() {
    // Walks a copy because ClosePopup erases from opened_.
    for (int id : std::vector<int>(opened_)) {
        const GameScreenInfo* info = FindGameScreen(id);
        if (info != nullptr && info->file.empty()) ClosePopup(id);
    }
}

int SampleGame::CurrentScreen() const {
    // Asks the runtime which screen is really there. OpenFullScreen updates opened_ at the
    // request, so TopScreen can name the new screen while this still gives the old one.
    // requestedScreen_ serves only when the runtime's name matches no full screen.
    const std::string& name = host_.Runtime().ScreenName();
    for (const auto& info : GameScreenList())
        if (!info.file.empty() && info.name == name) return info.id;
    return requestedScreen_;
}

int SampleGame::TopScreen() const {
    return opened_.empty() ? -1 : opened_.back();
}

bool SampleGame::PopupOpen(int screenId) const {
    // The front entry is the full screen, so it does not count as a popup: with {1, 31}, 31 is
    // open and 1 is not.
    return std::find(opened_.begin(), opened_.end(), screenId) != opened_.end() &&
           screenId != (opened_.empty() ? -1 : opened_.front());
}

// ---------------------------------------------------------------- the game's moments

void SampleGame::Navigate(int target) {
    // The price is a minimum balance and nothing is deducted here: at a price of 50, 49 diamonds
    // bring up the message and 50 open the room. The message path returns early, so it asks for no
    // ad.
    if (target == GameScreens::OnlineRoom && profile_->Diamonds() < options_.onlineEntryPrice) {
        ShowMessage("钻石不足，进入联机房间需要" + std::to_string(options_.onlineEntryPrice) +
                    "钻石");
        return;
    }
    OpenScreen(target, std::nullopt, true);
    AskInterstitial("navigation to " + std::to_string(target));
    LogInfo("OnClick!!!");
}

void SampleGame::PlaySong(const std::string& song) {
    playing_ = song;
    Note("play " + song);
}

void SampleGame::FinishSong(SongResult result) {
    // A name in the result wins over the song last played, and the fixed title is used when
    // neither exists.
    if (result.song.empty()) result.song = playing_.empty() ? "小星星" : playing_;
    OpenScreen(GameScreens::Result, ResultData(result), true);
}

void SampleGame::BackToMenu() {
    OpenScreen(GameScreens::SongList, std::nullopt, false);
    Note("call ShowBanner");
    VivoSDKManager::Instance().ShowBanner();
}

void SampleGame::WatchVideo() {
    Note("call ShowTxt, ShowRewardVideo");
    VivoSDKManager::Instance().ShowTxt();
    VivoSDKManager::Instance().ShowRewardVideo(Reward());
}

void SampleGame::OpenPrivacy() {
    Note("call Privacy");
    VivoSDKManager::Instance().Privacy();
}

void SampleGame::ShowMessage(const std::string& text) {
    // The text is set before the box is shown. Without a live box the message still reaches the
    // journal, and OpenPopup logs the error.
    auto box = popups_[GameScreens::MessageBox].lock();
    if (box && host_.Runtime().IsLive(*box)) {
        if (UINode* node = host_.Runtime().FindNode("GameOverlay/MessageBox/Text")) {
            if (TextDisplay* display = node->Text()) display->SetText(text);
        }
    }
    Note("message box: " + text);
    OpenScreen(GameScreens::MessageBox, std::nullopt, false);
}

const RewardAction& SampleGame::Reward() {
    // Built on first use and then reused, so each video request passes the same action and
    // rewardActionsMade_ stays at 1. The action holds the store weakly: if it runs after the store
    // is gone, it grants nothing.
    if (!reward_) {
        ++rewardActionsMade_;
        std::weak_ptr<ProfileStore> weak = profile_;
        const std::thread::id mainThread = mainThread_;
        auto grant = [weak] {
            if (auto profile = weak.lock()) profile->GrantReward(kRewardDiamonds);
        };
        reward_ = RewardAction([grant, mainThread] {
            // The balance belongs to the main thread: an action that runs elsewhere hands the
            // grant over, so no reward is lost and none is written off the main thread.
            if (std::this_thread::get_id() == mainThread) {
                grant();
            } else {
                MainThread().Post(grant);
            }
        });
    }
    return *reward_;
}

}  // namespace store::desktop

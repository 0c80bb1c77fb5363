/*
 * Plays the sample game as a user would, by finding nodes in the host's runtime, tapping them and
 * stepping virtual time. Most actions go through TapControl, which first has Control check that
 * the node is present and active, then queues the tap and runs one frame to deliver it. A failed
 * check throws DriverError before a frame has run, so the game does not move on. Work without a
 * button, such as finishing a song, is posted to the main thread and run by the next step.
 */
#include "desktop/game/GameDriver.h"

#include <functional>
#include <utility>

#include "desktop/game/GameComponents.h"
#include "desktop/runtime/Runtime.h"

namespace store::desktop {
namespace {

// Depth first: the first node under `node` with a navigation button towards `target`.
Node* FindNavigation(Node& node, int target) {
    // An inactive node cannot match itself, but its children are still searched.
    if (node.IsActive()) {
        for (const auto& attached : node.Components()) {
            auto* button = dynamic_cast<NavigationButton*>(attached.component.get());
            if (button != nullptr && button->target == target) return &node;
        }
    }
    for (const auto& child : node.Children()) {
        if (Node* found = FindNavigation(*child, target)) return found;
    }
    return nullptr;
}

}  // namespace

// Builds the game at once, which makes it the current one; a second driver alongside it fails with
// the logic_error that SampleGame's constructor throws.
GameDriver::GameDriver(DesktopHost& host, GameOptions options, double frameSeconds)
    : host_(host),
      game_(std::make_unique<SampleGame>(host, std::move(options))),
      frameSeconds_(frameSeconds) {}

GameDriver::~GameDriver() = default;

namespace {
// A screen as messages name it: its data's name, or its number when it has none.
std::string NameOfScreen(int id) {
    const GameScreenInfo* info = FindGameScreen(id);
    return info ? std::string(info->name) : "screen " + std::to_string(id);
}
}  // namespace

std::string GameDriver::ScreenText() const {
    return NameOfScreen(game_->CurrentScreen());
}

Node& GameDriver::Control(std::string_view action, std::string_view path) const {
    Node* node = host_.Runtime().FindNode(path);
    // An absent node and a hidden one are reported alike.
    if (node == nullptr || !node->IsActive()) {
        throw DriverError(std::string(action) + ": \"" + std::string(path) +
                          "\" is not on screen (the screen is " + ScreenText() + ")");
    }
    return *node;
}

void GameDriver::TapControl(std::string_view action, std::string_view path) {
    Node& node = Control(action, path);
    // A node without a rectangle is tapped at the zero position, which is enough for components
    // that ignore the position.
    host_.Runtime().Tap(node, node.Rect() ? node.Rect()->PivotScreenPosition() : Vec2{});
    Step();
}

void GameDriver::RunInFrame(std::function<void()> step) {
    host_.MainThread().Post(std::move(step));
    Step();
}

void GameDriver::Launch() {
    game_->Launch();
    Step();
}

void GameDriver::TapAllow() {
    TapControl("TapAllow", "Privacy/Consent/Allow");
}
void GameDriver::TapNotAllow() {
    TapControl("TapNotAllow", "Privacy/Consent/NotAllow");
}
void GameDriver::TapPolicyLink() {
    TapControl("TapPolicyLink", "Privacy/Consent/PolicyLink");
}

void GameDriver::TapConsentLink(int index) {
    Node& terms = Control("TapConsentLink", "Privacy/Consent/Terms");
    const RichTextBox* rich = terms.RichOrNull();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned index.
    if (rich == nullptr || index < 0 || static_cast<std::size_t>(index) >= rich->Links().size()) {
        throw DriverError("TapConsentLink: the consent text has no link " + std::to_string(index));
    }
    const ScreenRect& area = rich->Links()[static_cast<std::size_t>(index)].area;
    // Links are areas inside one text node, so the position decides which is hit. The tap goes to
    // the middle: an area with x 100 and width 40 is tapped at x 120.
    host_.Runtime().Tap(terms, {area.x + area.width / 2, area.y + area.height / 2});
    Step();
}

bool GameDriver::ConsentPanelShown() const {
    const Node* node = host_.Runtime().FindNode("Privacy/Consent");
    return node != nullptr && node->IsActive();
}

bool GameDriver::NoticeShown() const {
    const Node* node = host_.Runtime().FindNode("Privacy/Notice");
    return node != nullptr && node->IsActive();
}

void GameDriver::TapNavigation(int target) {
    Node* found = nullptr;
    for (Node* root : host_.Runtime().Roots()) {
        // Roots are searched in the runtime's order and the first match wins, even if several
        // buttons lead to the same target.
        if ((found = FindNavigation(*root, target)) != nullptr) break;
    }
    if (found == nullptr) {
        throw DriverError("TapNavigation: no navigation button to " + NameOfScreen(target) +
                          " on screen (the screen is " + ScreenText() + ")");
    }
    // NavigationButton ignores the position, so none is worked out.
    host_.Runtime().Tap(*found, {});
    Step();
}

void GameDriver::FinishSong(bool newBest, int unlockedSongs) {
    if (game_->CurrentScreen() != GameScreens::SongList) {
        throw DriverError("FinishSong: songs are played from the song list (the screen is " +
                          ScreenText() + ")");
    }
    SongResult result;
    result.newBest = newBest;
    result.unlockedSongs = unlockedSongs;
    // The song name is left empty, so SampleGame::FinishSong fills in the one last played.
    // RunInFrame runs the frame that opens the result screen, and the Step after it lets that
    // screen's Start run.
    RunInFrame([this, result] { game_->FinishSong(result); });
    Step();
}

void GameDriver::CloseUnlockPopup() {
    TapControl("CloseUnlockPopup", "Result/UnlockPopup/Close");
}
void GameDriver::TapBackToMenu() {
    TapControl("TapBackToMenu", "Result/Buttons/BackToMenu");
}
void GameDriver::OpenShop() {
    TapControl("OpenShop", "Menu/Shop");
}
void GameDriver::CloseShop() {
    TapControl("CloseShop", "Menu/ShopPopup/Close");
}

void GameDriver::TapWatchVideo() {
    // Opening the shop takes its own frame, after which the popup's node is shown and Control can
    // find the video button. Off the main menu, OpenShop throws before anything is tapped.
    if (!game_->PopupOpen(GameScreens::ShopPopup)) OpenShop();
    TapControl("TapWatchVideo", "Menu/ShopPopup/WatchVideo");
}

void GameDriver::TapPrivacy() {
    TapControl("TapPrivacy", "Menu/PrivacyButton");
}
void GameDriver::CloseMessageBox() {
    TapControl("CloseMessageBox", "GameOverlay/MessageBox/OK");
}

void GameDriver::PressBackKey() {
    host_.PressBackKey();
    Step();
}

void GameDriver::Step() {
    host_.Step(frameSeconds_);
}

void GameDriver::RunFor(double seconds) {
    host_.RunFor(seconds, frameSeconds_);
}

double GameDriver::Now() const {
    return host_.Clock().ElapsedSeconds();
}

bool GameDriver::HasQuit() const {
    return host_.QuitRequested();
}

}  // namespace store::desktop

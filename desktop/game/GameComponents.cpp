/*
 * Ties the nodes of the sample game's screens to the running game. Constructors define named
 * operations that forward to SampleGame::Current() or act on the component's own node, while
 * Create and Start do what needs a finished object: attaching popups, following the balance,
 * starting timed sequences. SampleGame's constructor calls RegisterGameComponents, and the game
 * must still exist when an operation reaches for it, because Current() throws without one.
 */
#include "desktop/game/GameComponents.h"

#include <utility>

#include "storelayer/platform/Log.h"
#include "storelayer/platform/UINode.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop {

void NavigationButton::PointerClick(Vec2 /*screenPosition*/) {
    SampleGame::Current().Navigate(target);
}

Popup::Popup() {
    // screenId is read when the operation runs, not here, so a value set after construction
    // counts.
    DefineOperation("Open", [this] { SampleGame::Current().OpenScreen(screenId, {}, false); });
    DefineOperation("Close", [this] { SampleGame::Current().ClosePopup(screenId); });
}

void Popup::Create() {
    // Done in Create because shared_from_this cannot work in the constructor, before a shared_ptr
    // owns the object.
    SampleGame::Current().AttachPopup(screenId,
                                      std::static_pointer_cast<Popup>(shared_from_this()));
}

Panel::Panel() {
    DefineOperation("Show", [this] { Node().Show(); });
    DefineOperation("Hide", [this] { Node().Hide(); });
}

SplashScreen::SplashScreen() {
    DefineOperation("Continue", [this] { SampleGame::Current().OpenScreen(next, {}, true); });
}

void SplashScreen::Start() {
    // With the default values, screen 1 is opened 3 seconds after Start.
    Invoke("Continue", seconds);
}

MainMenu::MainMenu() {
    DefineOperation("OnClickPrivacy", [] { SampleGame::Current().OpenPrivacy(); });
}

void SongList::Play(const std::string& song) {
    SampleGame::Current().PlaySong(song);
}

ShopPopup::ShopPopup() {
    DefineOperation("OnClickWatchVideo", [] { SampleGame::Current().WatchVideo(); });
}

DiamondLabel::~DiamondLabel() {
    // A label that was never created has an empty profile_, and a destroyed store cannot be
    // locked; either way there is nothing to unsubscribe.
    if (auto profile = profile_.lock()) profile->Unsubscribe(subscription_);
}

void DiamondLabel::Create() {
    auto profile = SampleGame::Current().Profile().shared_from_this();
    profile_ = profile;
    // The listener holds the label weakly, so the store does not keep it alive. ProfileStore calls
    // copies of its listeners, so one may still run after the label has unsubscribed; the failed
    // lock then makes it do nothing.
    std::weak_ptr<Component> self = weak_from_this();
    // Balance changes come on the main thread, where the screen's nodes live.
    subscription_ = profile->Subscribe([self](const BalanceChange& change) {
        if (auto label = std::static_pointer_cast<DiamondLabel>(self.lock()))
            label->Show(change.after);
    });
    // Subscribe reports later changes only, so the current balance has to be shown here.
    Show(profile->Diamonds());
}

void DiamondLabel::Show(int diamonds) {
    if (TextDisplay* text = Node().Text()) text->SetText("钻石: " + std::to_string(diamonds));
}

ResultScreen::ResultScreen() {
    DefineOperation("OnClickBackToMenu", [this] {
        // Set first, so that an entrance still running ends without asking for its interstitial.
        leaving_ = true;
        // The screen asks for its interstitial only once its buttons have animated in.
        if (!adMoment_)
            SampleGame::Current().Decide(
                "no interstitial asked: the result screen was left before its ad moment");
        SampleGame::Current().BackToMenu();
    });
}

void ResultScreen::Start() {
    SampleGame& game = SampleGame::Current();
    const SongResult result = ParseResultData(game.ScreenData());
    if (TextDisplay* text = scoreText.Get()) {
        text->SetText(result.song + " " + std::to_string(result.score) +
                      (result.newBest ? " 新纪录!" : ""));
    }
    game.Note("result displayed: " + result.song + (result.newBest ? ", new best" : "") +
              (result.unlockedSongs > 0
                   ? ", " + std::to_string(result.unlockedSongs) + " songs unlocked"
                   : ""));
    if (result.unlockedSongs > 0) game.OpenScreen(GameScreens::UnlockPopup, {}, true);
    StartTask(Entrance(result));
}

// Takes the result by value because the coroutine outlives the local variable in Start. The pauses
// add up to 2 + 2 + 1 = 5 seconds before the ad request, or 6 for a new best. Unlocked songs add
// 1.5 + 0.8 seconds plus the time the popup stays on top.
StepTask ResultScreen::Entrance(SongResult result) {
    co_await Pause{result.newBest ? 3.0 : 2.0};
    if (result.unlockedSongs > 0) {
        co_await Pause{1.5};
        // The unlock popup is closed once the result screen is on top again.
        while (SampleGame::Current().TopScreen() != GameScreens::Result) co_await Pause{0.1};
        co_await Pause{0.8};
    }
    if (UINode* node = buttons.Get()) node->Show();
    SampleGame::Current().Note("result buttons move in");
    co_await Pause{2.0};
    if (UINode* node = controls.Get()) node->Show();
    SampleGame::Current().Note("result control buttons animate");
    co_await Pause{1.0};
    // A screen that is being left asks for no ad of its own.
    if (leaving_) co_return;
    // Set before the request, so that going back afterwards does not record the ad as never asked
    // for.
    adMoment_ = true;
    SampleGame::Current().AskInterstitial("result screen");
}

void RegisterGameComponents(ComponentRegistry& registry) {
    // These strings are the lookup names of the classes and fields; renaming a C++ member does not
    // require changing them, but data that uses them must match.
    registry.Register<NavigationButton>("NavigationButton")
        .Field("target", &NavigationButton::target);
    registry.Register<Popup>("Popup").Field("screenId", &Popup::screenId);
    registry.Register<Panel>("Panel");
    registry.Register<SplashScreen>("SplashScreen")
        .Field("seconds", &SplashScreen::seconds)
        .Field("next", &SplashScreen::next);
    registry.Register<MainMenu>("MainMenu");
    registry.Register<SongList>("SongList").Operation("Play", &SongList::Play);
    registry.Register<ShopPopup>("ShopPopup");
    registry.Register<DiamondLabel>("DiamondLabel");
    registry.Register<ResultScreen>("ResultScreen")
        .Field("scoreText", &ResultScreen::scoreText)
        .Field("buttons", &ResultScreen::buttons)
        .Field("controls", &ResultScreen::controls);
}

}  // namespace store::desktop

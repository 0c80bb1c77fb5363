#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/game/SampleGame.h"
#include "desktop/runtime/ComponentRegistry.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"
#include "storelayer/platform/StepTask.h"

namespace store::desktop {

// The sample game's screen components, as its screen files name them. Each reaches the game
// through SampleGame::Current().

// A button whose job is to open one screen of the game's list: "target".
class NavigationButton final : public Component {
  public:
    void PointerClick(Vec2 screenPosition) override;
    std::int32_t target = -1;
};

// A popup of the game's list ("screenId"), on its own node: operations "Open" and "Close".
class Popup final : public Component {
  public:
    Popup();
    void Create() override;
    std::int32_t screenId = -1;
};

// A panel of a screen that buttons or links show and hide: operations "Show" and "Hide".
class Panel final : public Component {
  public:
    Panel();
};

// The splash screen: after "seconds" it opens screen "next", with animation.
class SplashScreen final : public Component {
  public:
    SplashScreen();
    void Start() override;
    float seconds = 3.0f;
    std::int32_t next = 1;
};

// The main menu: operation "OnClickPrivacy".
class MainMenu final : public Component {
  public:
    MainMenu();
};

// The song list: text operation "Play" with the song's name.
class SongList final : public Component {
  public:
    void Play(const std::string& song);
};

// The shop popup: operation "OnClickWatchVideo".
class ShopPopup final : public Component {
  public:
    ShopPopup();
};

// Shows the diamond balance in its node's text and follows the profile store's changes.
class DiamondLabel final : public Component {
  public:
    ~DiamondLabel() override;
    void Create() override;

  private:
    void Show(int diamonds);
    std::weak_ptr<ProfileStore> profile_;
    int subscription_ = 0;
};

// The result screen: shows the last result and plays its entrance sequence, which ends with
// an interstitial request; operation "OnClickBackToMenu".
class ResultScreen final : public Component {
  public:
    ResultScreen();
    void Start() override;

    TextHandle scoreText;
    NodeHandle buttons;   // moved in by the first animation
    NodeHandle controls;  // animated by the second

  private:
    StepTask Entrance(SongResult result);
    bool leaving_ = false;
    bool adMoment_ = false;  // the entrance reached the moment it asks for its interstitial
};

void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace store::desktop

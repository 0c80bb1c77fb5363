#pragma once

#include <string>

#include "desktop/host/DesktopStack.h"

namespace store::desktop {

// What the game did during a scenario, as the game saw it.
struct GameState {
    int diamonds = 0;
    int rewardsGranted = 0;
    // Rewards that ran on a thread other than the main loop thread.
    int rewardsOffMainThread = 0;
};

// The built-in scenario: a launch with login, the splash ad, banners and paced interstitials
// (one failing into the native fallback), two rewarded videos in the shop (one watched, one
// closed early, one refused inside the throttle), the game centre, and the back key twice
// (cancelled, then confirmed).
GameState RunDefaultScenario(DesktopStack& stack);

}  // namespace store::desktop

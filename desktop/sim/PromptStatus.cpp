/*
 * Prints a snapshot of the run as it stands when asked: the time, screen and balance first, then
 * the ad manager's timers, each unit's fetch window and the ads still open. The first part comes
 * from the runner, the middle from the manager's fields, and the open ads from a summary made of
 * the records so far. How much is printed follows the run's progress: before launch there is no
 * screen to name, and without a manager the text ends after the balance.
 */
#include "desktop/sim/PromptStatus.h"

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/game/GameScreens.h"
#include "desktop/sim/Summary.h"
#include "desktop/sim/TextReport.h"
#include "storelayer/ads/ADBridge.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop::sim {
namespace {

// The manager's pacing thresholds (seconds of the pacing timer).
constexpr float kInterstitialPacing = 5.0f;
constexpr float kVideoPacing = 7.0f;

std::string Tenths(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// "now", or how long until the pacing timer passes `threshold`.
std::string PacedIn(float timer, float threshold) {
    // The comparison is strict, like "passes" says: a timer of exactly 5.0 against 5.0 still gives
    // "in 0.0 s". A timer of 3.2 gives "in 1.8 s".
    return timer > threshold ? "now" : "in " + Tenths(threshold - timer);
}

std::string FetchWindow(const char* kind, const std::shared_ptr<ADBridge>& unit) {
    std::string line = std::string("  ") + kind + ": ";
    if (!unit) return line + "no unit yet (the ad SDK has not started)\n";
    const auto left = unit->FetchWindowLeftMillis();
    // Zero or less means the window has run out. With 2500 ms left the line says 2.5 s.
    if (left <= 0) return line + "can load\n";
    return line + "in its fetch window for " + Tenths(static_cast<double>(left) / 1000.0) +
           " more (a request now is refused as throttled)\n";
}

}  // namespace

void PrintStatus(Runner& runner, std::ostream& out) {
    out << "time: " << Seconds(runner.NowMillis()) << " (" << runner.Frames() << " frames)";
    out << (runner.Stopped() ? ", the app has quit" : "") << "\n";
    if (runner.Launched()) {
        auto& game = runner.Game();
        // Null when the top screen is not a known one; the "on top" part is then left out.
        const auto* top = FindGameScreen(game.TopScreen());
        out << "screen: " << runner.Stack().Runtime().ScreenName() << " (game screen "
            << game.CurrentScreen() << (top != nullptr ? ", on top: " + std::string(top->name) : "")
            << ")\n";
    } else {
        out << "screen: (not launched)\n";
    }
    const auto tally = runner.Tally();
    out << "diamonds: " << tally.diamonds << " (" << tally.rewards << " rewards)\n";
    auto* manager = VivoSDKManager::TryInstance();
    // Everything below reads the manager's fields, so the status stops here without one, and the
    // open ads are not listed either.
    if (manager == nullptr) {
        out << "manager: none yet\n";
        return;
    }
    const float timer = manager->intervalTime;
    out << "pacing timer: " << Tenths(timer) << " (an interstitial may be asked for "
        << PacedIn(timer, kInterstitialPacing) << ", an interstitial video "
        << PacedIn(timer, kVideoPacing) << "; each one accepted sets it to 0)\n";
    out << "banner timer: " << Tenths(manager->bannerTime)
        << " (grows every frame; no request waits for it)\n";
    out << "fetch windows (each load request shuts its unit for its fetch timeout):\n";
    out << FetchWindow("splash", manager->AD_SplashAD)
        << FetchWindow("banner", manager->AD_BannerAD)
        << FetchWindow("interstitial", manager->AD_InterstitialAD)
        << FetchWindow("interstitialVideo", manager->AD_InterstitialVideoAD)
        << FetchWindow("rewardVideo", manager->AD_RewardVideoAD)
        << FetchWindow("nativeTemplate", manager->AD_NativeTemplateAD);
    out << "open ads:";
    bool any = false;
    for (const auto& ad : Summarize(runner.Records()).ads) {
        if (ad.outcome != "open") continue;
        any = true;
        out << "\n  " << ad.kind << " (" << ad.bridge << "): requested at "
            << Seconds(ad.requested);
        // Zero is a valid virtual time, so a negative value marks a stage the ad has not reached.
        if (ad.ready >= 0) out << ", ready at " << Seconds(ad.ready);
        if (ad.shown >= 0)
            out << ", shown at " << Seconds(ad.shown);
        else
            out << ", not shown";
    }
    // Each ad starts its own line, so the last one, or the bare heading with " none", is still to
    // be ended here.
    out << (any ? "\n" : " none\n");
}

}  // namespace store::desktop::sim

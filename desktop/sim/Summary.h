#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/sim/Records.h"

namespace store::desktop::sim {

// One ad's life on one bridge object: from the load that requested it to its end.
struct AdSpan {
    std::string kind;    // splash, banner, interstitial, interstitialVideo, rewardVideo, native
    std::string bridge;  // "BannerADShowBridge#1"
    std::int64_t requested = 0;
    std::int64_t ready = -1;  // -1: did not happen
    std::int64_t shown = -1;
    std::int64_t ended = -1;
    // "closed", "failed", "skipped", "timeover", "rewarded" (closed after a verification),
    // "destroyed", "replaced" (a later load on the same object), "open" (at the end of the run)
    std::string outcome = "open";
    bool clicked = false;
    bool verified = false;  // the store verified its reward
};

// A request the manager turned down.
struct Refusal {
    std::int64_t millis = 0;
    std::string why;  // "throttled" (the unit's fetch window) or "paced" (the interstitial timer)
    std::string text;
};

// The figures of one kind of ad.
struct KindFigures {
    int requested = 0;                        // LoadAD calls
    int paced = 0;                            // shows the interstitial timer turned down
    int throttled = 0;                        // loads turned down inside the unit's fetch window
    int loaded = 0;                           // onAdReady events
    int shown = 0;                            // ShowAD calls
    int failed = 0;                           // onAdFailed events
    std::map<std::string, int> failedByCode;  // the error's code ("unknown" when none) -> count
    // Ended by the player before its end: skipped, or a reward video closed unrewarded.
    int closedEarly = 0;
    int rewards = 0;  // ads whose reward the store verified
};

struct Summary {
    std::map<std::string, int> calls;  // "Class.method" -> count
    int adsRequested = 0;              // LoadAD calls
    int adsShown = 0;                  // ShowAD calls
    int adsFailed = 0;                 // onAdFailed events
    int throttled = 0;
    int paced = 0;
    int rewards = 0;
    int diamonds = 0;
    int logLines = 0;
    int errorLines = 0;
    bool quit = false;
    std::int64_t virtualMillis = 0;
    std::uint64_t frames = 0;
    std::vector<AdSpan> ads;
    std::vector<Refusal> refusals;
    std::map<std::string, KindFigures> kinds;  // by ad kind, only the kinds that were asked for
    std::map<std::string, int> screens;        // screen or popup name -> times it was reached

    int Refused() const { return throttled + paced; }
};

// The figures of a run from its ordered records.
Summary Summarize(const std::vector<Record>& records);

// The ad kinds in the order the reports list them.
const std::vector<std::string>& AdKinds();

// Every figure of a run by one flat name: "shown", "interstitial.shown",
// "interstitial.failed.40218", "calls.Class.method", "screens.Result", "sessionMillis", ... A
// figure that is zero in this run is absent. The sessions' table and page read these.
std::map<std::string, std::int64_t> FlatFigures(const Summary& summary);

}  // namespace store::desktop::sim

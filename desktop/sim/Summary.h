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

    int Refused() const { return throttled + paced; }
};

// The figures of a run from its ordered records.
Summary Summarize(const std::vector<Record>& records);

}  // namespace store::desktop::sim

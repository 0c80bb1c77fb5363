#include "desktop/sim/Invariants.h"

#include <map>
#include <set>

#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop {

std::vector<std::string> BrokenInvariants(DesktopStack& stack, const GameState& game,
                                          const std::vector<TimelineEntry>& timeline) {
    std::vector<std::string> broken;

    // The SDKs start before anything else reaches the store, and ads load only after the ad
    // SDK start-up was asked for.
    bool baseStarted = false;
    bool adsStarted = false;
    std::set<std::string> loaded;  // bridge objects that had a load
    for (const auto& call : StoreSimulator::Calls()) {
        if (call.method == "InitBaseSDK" || call.method == "InitBaseSDK_NoLogin")
            baseStarted = true;
        else if (!baseStarted)
            broken.push_back("an SDK call before the base SDK start-up: " + call.method);
        if (call.method == "InitADSDK") adsStarted = true;
        if (call.method == "LoadAD") {
            if (!adsStarted) broken.push_back("an ad load before the ad SDK start-up");
            loaded.insert(call.target);
        }
        if (call.method == "ShowAD" && !loaded.contains(call.target))
            broken.push_back("a show with no load request on " + call.target);
    }

    int verifications = 0;
    for (const auto& event : StoreSimulator::Deliveries())
        if (event.method == "onRewardVerify") ++verifications;
    if (game.rewardsGranted > verifications) broken.push_back("a reward without verification");
    if (game.rewardsGranted < verifications) broken.push_back("a verified reward not granted");
    if (game.diamonds != 100 * game.rewardsGranted)
        broken.push_back("diamonds out of step with rewards");
    if (game.rewardsOffMainThread > 0) broken.push_back("a reward ran off the main loop thread");

    if (!stack.Host().HasQuit()) broken.push_back("the confirmed exit did not quit");
    if (stack.Log().Count(LogLevel::Error) != 0) broken.push_back("error lines were logged");
    for (const auto& failure : StoreSimulator::ListenerFailures())
        broken.push_back("a listener threw: " + failure);
    for (const auto& e : timeline)
        if (e.what.find("token-not-for-logs") != std::string::npos)
            broken.push_back("the auth token reached the output");
    return broken;
}

}  // namespace store::desktop

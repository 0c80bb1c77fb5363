/*
 * Works out whether the manager let an ad request through by comparing its pacing timer before and
 * after the call.
 */
#include "desktop/game/PacedRequest.h"

#include <cstdio>

#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop {
namespace {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", seconds);
    return text;
}

}  // namespace

std::optional<std::string> RequestPaced(VivoSDKManager& manager, void (VivoSDKManager::*request)(),
                                        const std::string& what, double above) {
    const float before = manager.intervalTime;
    (manager.*request)();
    // The exact float comparison is intended: a refused request leaves the value untouched, so no
    // rounding is involved.
    if (manager.intervalTime != before) return std::nullopt;
    return what + " refused (paced): the pacing timer stood at " + SecondsText(before) +
           ", it lets a request through above " + SecondsText(above);
}

}  // namespace store::desktop

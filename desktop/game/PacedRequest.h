#pragma once

#include <optional>
#include <string>

namespace store {
class VivoSDKManager;
}

namespace store::desktop {

// Asks the manager for an ad that its pacing timer may turn down, and tells what the timer
// decided: the refusal with the timer's value ("interstitial refused (paced): the pacing timer
// stood at 3.2s, it lets a request through above 5s"), or none when the request went on. The
// manager restarts the timer for a request it lets through, so a timer left as it was is a
// refusal; `above` only words the message.
std::optional<std::string> RequestPaced(VivoSDKManager& manager, void (VivoSDKManager::*request)(),
                                        const std::string& what, double above);

}  // namespace store::desktop

#pragma once

#include <string>

namespace store::desktop::sim {

// The first screen the simulator launches: the SDK manager (kept across screens) with its
// loading text and the native ad's slot.
std::string LaunchScreen(bool loginMode);

}  // namespace store::desktop::sim

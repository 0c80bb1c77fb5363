#pragma once

#include <string>
#include <vector>

#include "desktop/host/DesktopStack.h"
#include "desktop/sim/Report.h"
#include "desktop/sim/Scenario.h"

namespace store::desktop {

// What must hold after any run; one line per broken invariant.
std::vector<std::string> BrokenInvariants(DesktopStack& stack, const GameState& game,
                                          const std::vector<TimelineEntry>& timeline);

}  // namespace store::desktop

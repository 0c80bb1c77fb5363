#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/host/DesktopStack.h"
#include "desktop/sim/Scenario.h"

namespace store::desktop {

struct TimelineEntry {
    std::int64_t millis;  // virtual time since the start
    std::string thread;
    std::string what;
};

// Everything that happened, in time order: the store's calls and events, then the log lines
// of the same moment. The login's auth token is never shown.
std::vector<TimelineEntry> Timeline(DesktopStack& stack);

void PrintTimeline(const std::vector<TimelineEntry>& timeline, std::ostream& out);
void PrintSummary(DesktopStack& stack, const GameState& game, std::ostream& out);

}  // namespace store::desktop

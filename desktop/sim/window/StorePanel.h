#pragma once

#include <map>
#include <string>
#include <vector>

#include "desktop/sim/window/Widgets.h"

namespace store::desktop::sim::window {

// The store's side panel: per ad kind its answer (fill, no fill with a code, a fill whose show
// fails, a fill rate), latency and what the player does in the next shown ad; login, real-name,
// ad SDK and exit dialog answers; the delivery thread. Each change is a `store ...` scenario
// line for the caller to run (it applies to the next call, as such a line does).
class StorePanel {
  public:
    // Draws the panel; returns the lines its controls asked for this frame.
    std::vector<std::string> Draw(Widgets& widgets);

  private:
    struct KindAnswer {
        int answer = 0;  // 0 fill, 1 no fill, 2 show failure, 3 fill rate
        int code = 40218;
        int latencyMs = 500;
        int fillRate = 50;
        int behaviour = 0;   // 0 watches, 1 closes early, 2 clicks, 3 ignores
        int afterMs = 2000;  // of closing or clicking, after the show
    };
    std::string KindLine(const std::string& kind, const KindAnswer& answer) const;

    std::map<std::string, KindAnswer> kinds_;
    int delivery_ = 0;
};

}  // namespace store::desktop::sim::window

#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "desktop/sim/Invariants.h"
#include "desktop/sim/Records.h"
#include "desktop/sim/Runner.h"

namespace store::desktop::sim::window {

// What happened: the timeline (the text timeline's lines, coloured by kind as it colours
// them), the balance, the manager's pacing timer and banner timer as bars, the prompt's
// status (fetch windows, open ads) and the invariants, a broken one in red.
class HappenedPanel {
  public:
    // Takes the records and invariants of now; only new records are formatted.
    void Update(const std::vector<Record>& records, std::vector<InvariantResult> invariants);
    void DrawTimeline();
    void DrawState(Runner& runner);

  private:
    struct Line {
        std::string text;
        ImU32 colour;
    };
    std::vector<Line> lines_;
    std::vector<InvariantResult> invariants_;
    bool follow_ = true;
};

}  // namespace store::desktop::sim::window

#pragma once

#include <vector>

#include "desktop/sim/Cli.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// --window: the playground window (desktop/sim/window, in builds that found SDL2 and Dear
// ImGui). The scenarios play first, then the player plays by hand; on leaving, the run's
// report is printed and written as after a run, and --record's scenario is written.
int RunWindow(const CliOptions& options, const std::vector<Scenario>& scenarios);

}  // namespace store::desktop::sim

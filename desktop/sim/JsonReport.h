#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "desktop/sim/RunResult.h"

namespace store::desktop::sim {

// One run as the documented JSON object (scenarios/README.md, "JSON document").
nlohmann::ordered_json RunJson(const RunResult& run);
// The whole document of one invocation: every run, and whether all held.
nlohmann::ordered_json DocumentJson(const std::vector<RunResult>& runs);

}  // namespace store::desktop::sim

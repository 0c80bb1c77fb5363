#pragma once

#include <string_view>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// The scenario `store-sim` plays without arguments, in the scenario language.
std::string_view DefaultScenarioText();
Scenario DefaultScenario();

}  // namespace store::desktop::sim

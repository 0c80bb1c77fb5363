#pragma once

#include <string>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// Checks a command against the simulator's commands and binds it for running. Throws
// ScenarioError naming what was expected.
BoundCommand BindCommand(const Command& command);

// One line per command form, for the prompt's `help`.
std::string CommandHelp();

}  // namespace store::desktop::sim

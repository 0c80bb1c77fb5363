#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/sim/Runner.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// Stops a long time statement between its slices (the prompt's Ctrl-C); none: never.
using StopAsked = std::function<bool()>;

// Runs a statement typed or clicked now, at the current virtual time. A time statement runs in
// slices of a second, so that `stop` can end a long `run` at the slice it is in; its amount is
// drawn once, as the runner would draw it.
void ExecuteTyped(Runner& runner, const Statement& statement, std::int64_t maxMillis,
                  const StopAsked& stop = {});

// One scenario line run now, as the prompt runs a typed one and the window what the player
// clicked: parsed as the `lineNumber`-th line (throws ScenarioError, and nothing runs), its
// secrets hidden from then on, then every statement of it.
void RunTypedLine(Runner& runner, const std::string& line, int lineNumber, std::int64_t maxMillis,
                  const StopAsked& stop = {});

}  // namespace store::desktop::sim

#pragma once

#include <ostream>

#include "desktop/sim/Runner.h"

namespace store::desktop::sim {

// The prompt's `status`: the time, the screen, the balance, the manager's pacing timer and
// banner timer, each ad unit's fetch window and the ads open now, in the words of the
// scenario README.
void PrintStatus(Runner& runner, std::ostream& out);

}  // namespace store::desktop::sim

#pragma once

#include <istream>
#include <ostream>
#include <vector>

#include "desktop/sim/Cli.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// The prompt of --interactive: the given scenarios are played first, then each line typed is a
// scenario line run now at the current virtual time; what it caused is printed as timeline
// lines. Besides scenario lines: `status`, `run DURATION`, `help`, `quit`. Line editing,
// history and tab completion (libedit) when standard input is a terminal; plain lines
// otherwise. Ctrl-C ends as `quit` does (the reports are written); a second one at once.
int RunInteractive(const CliOptions& options, const std::vector<Scenario>& scenarios);

}  // namespace store::desktop::sim

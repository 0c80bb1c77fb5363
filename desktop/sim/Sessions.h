#pragma once

#include <ostream>

#include "desktop/sim/Cli.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// --sessions N --jobs J: N seeded sessions of the scenario (seeds seed..seed+N-1) in up to J
// worker processes of this program, one JVM each; prints their distribution table and names
// every failed session's seed. Exits 1 when a session failed.
int RunSessions(const CliOptions& options, const Scenario& scenario, std::ostream& out);

// The worker side: plays its seeds one after another in this process's JVM and writes one JSON
// line per session to `out`.
int RunWorker(const CliOptions& options, const Scenario& scenario, std::ostream& out);

}  // namespace store::desktop::sim

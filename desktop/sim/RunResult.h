#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/sim/Invariants.h"
#include "desktop/sim/Records.h"
#include "desktop/sim/Runner.h"
#include "desktop/sim/ScenarioSyntax.h"
#include "desktop/sim/Summary.h"

namespace store::desktop::sim {

// Everything one run of one scenario produced.
struct RunResult {
    std::string scenario;
    std::uint64_t seed = 0;
    std::vector<Record> records;
    Summary summary;
    std::vector<InvariantResult> invariants;
    int skipped = 0;  // statements not run because the app had quit
    // "file:line:column: message" of what ran otherwise than written (an `at` come late).
    std::vector<std::string> warnings;
    // Texts no output may show; every report hides them as "<token>".
    std::vector<std::string> secrets;
    bool Ok() const { return AllHeld(invariants); }
};

// Collects the results of a runner that has finished.
RunResult Finish(Runner& runner, const std::string& scenario, std::uint64_t seed);

// A fresh desktop stack, the scenario played on it, the results collected.
RunResult Play(const Scenario& scenario, const RunOptions& options);

}  // namespace store::desktop::sim

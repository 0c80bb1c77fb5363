#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/sim/Records.h"
#include "desktop/sim/Runner.h"

namespace store::desktop::sim {

struct Violation {
    std::int64_t millis = -1;  // -1: no time known
    std::string detail;
};

struct InvariantResult {
    std::string name;         // a short key, like "consent-before-sdk"
    std::string description;  // what must hold
    std::vector<Violation> violations;
    bool Held() const { return violations.empty(); }
};

// What a run leaves besides its records.
struct RunEnd {
    bool quit = false;  // the app quit, or asked to
    std::vector<std::string> listenerFailures;
    std::vector<ExpectationFailure> expectations;
    // Consent records that are not in the timeline (the gate's, see Runner::ConsentGiven).
    std::vector<Record> consentGiven;
};

// Every invariant, checked on the ordered records of one run (the timeline with the end's
// consent records); each must hold for any scenario.
std::vector<InvariantResult> CheckInvariants(const std::vector<Record>& records, const RunEnd& end);

bool AllHeld(const std::vector<InvariantResult>& results);

}  // namespace store::desktop::sim

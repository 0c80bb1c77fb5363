#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// What one scenario may ask for. Each is checked when the file is read, so that a scenario
// that would exhaust the machine (memory, the stack, hours of frames) never starts.
inline constexpr std::size_t kMaxScenarioBytes = 256 * 1024;
inline constexpr std::size_t kMaxLineBytes = 4096;
// Blocks inside blocks; the parser and the runner recurse once per level, far below the stack.
inline constexpr int kMaxNesting = 32;
inline constexpr std::int64_t kMaxRepeat = 100'000;
// Statements one run may execute, repeats counted: each leaves records that stay in memory.
inline constexpr double kMaxSteps = 100'000;
// The largest number or duration (in ms) a literal may hold: exact in a double, far inside
// 64 bits, so that sums of waits cannot overflow.
inline constexpr double kMaxLiteral = 1e15;
inline constexpr std::int64_t kDefaultMaxMillis = 48LL * 3'600'000;

// The virtual length of a run and the statements it runs, from the smallest to the largest
// draw of every range.
struct RunBound {
    double leastMillis = 0;
    double mostMillis = 0;
    double mostSteps = 0;
};

// Throws ScenarioError at the statement where the run certainly passes `maxMillis` of
// virtual time, or where it could run more than kMaxSteps statements. A run that passes the
// ceiling only for some draws stops there when it gets there (see Runner).
RunBound CheckRunBound(const Block& statements, std::int64_t maxMillis);

// "48h", "1.5h", "90s", "250ms".
std::string DurationText(double millis);

}  // namespace store::desktop::sim

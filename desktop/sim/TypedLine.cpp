/*
 * Parses a typed scenario line for the runner's present state and runs its statements in order.
 * Wait and at statements become a series of at steps no more than a second apart, so the caller
 * can stop between them.
 */
#include "desktop/sim/TypedLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {

void ExecuteTyped(Runner& runner, const Statement& statement, std::int64_t maxMillis,
                  const StopAsked& stop) {
    const bool timed =
        statement.kind == Statement::Kind::Wait || statement.kind == Statement::Kind::At;
    if (!timed || runner.Stopped()) {
        runner.Execute(statement);
        return;
    }
    const double drawn = std::round(runner.Draw(statement.amount));
    // A wait counts from now and an at is absolute. At 5000, a wait of 2500 gives target 7500,
    // reached by slices to 6000, 7000 and 7500.
    const double target = statement.kind == Statement::Kind::Wait
                              ? static_cast<double>(runner.NowMillis()) + drawn
                              : drawn;
    Statement slice = statement;
    slice.kind = Statement::Kind::At;
    // Past the ceiling: the runner refuses it whole, before any frame.
    if (target > static_cast<double>(maxMillis)) {
        slice.amount = {target, target};
        runner.Execute(slice);
        return;
    }
    // One slice at least, as the runner would run it (it launches the game even for no time).
    constexpr double kSliceMillis = 1000;
    double next = 0;
    do {
        next = std::min(target, static_cast<double>(runner.NowMillis()) + kSliceMillis);
        slice.amount = {next, next};
        runner.Execute(slice);
    } while (next < target && !runner.Stopped() && !(stop && stop()));
}

void RunTypedLine(Runner& runner, const std::string& line, int lineNumber, std::int64_t maxMillis,
                  const StopAsked& stop) {
    std::vector<std::string> secrets;
    const Block block = ParseInteractiveLine(line, runner.Launched(), &secrets, lineNumber);
    // Registered before any statement runs, so the runner knows the secrets by the time output can
    // contain them.
    for (const auto& secret : secrets) runner.AddSecret(secret);
    for (const auto& statement : block) ExecuteTyped(runner, statement, maxMillis, stop);
}

}  // namespace store::desktop::sim

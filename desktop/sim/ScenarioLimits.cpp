/*
 * Walks a tree of statements without running it and works out the least and the most virtual time
 * it can take, and the most statements it can execute. A walker keeps one running total per block
 * and calls itself for inner blocks, whose totals start from 0 and are then scaled or added into
 * the outer one. The limits are tested as each statement is added, so the exception carries the
 * position of the statement that crossed one. A helper turns milliseconds into short text for
 * those messages.
 */
#include "desktop/sim/ScenarioLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace store::desktop::sim {
namespace {

// Holds only the ceiling; the totals are local variables, so the recursion shares no state that
// changes. Inside the class the name Block means the method, which is why the parameter type is
// spelled sim::Block.
class Bounder {
  public:
    explicit Bounder(std::int64_t maxMillis) : maxMillis_(static_cast<double>(maxMillis)) {}

    // The statements of one block from a start of 0; `at` appears at the top only, where
    // `top` is true.
    RunBound Block(const sim::Block& block, bool top) {
        // Starts at zeros, so an empty block costs nothing and a nested result is relative to the
        // start of its block.
        RunBound bound;
        for (const auto& statement : block) {
            Add(bound, statement);
            // Tested in nested blocks too, so a body that is too long by itself is reported at its
            // own statement, not at the loop around it.
            if (bound.mostSteps > kMaxSteps)
                throw ScenarioError(statement.pos,
                                    "this could run more than " + Whole(kMaxSteps) +
                                        " statements in one run, the most a run may take");
            // A nested total does not know when its block starts, and the block may not run at
            // all, so time is compared at the top only. Reaching the ceiling exactly is allowed.
            if (top && bound.leastMillis > maxMillis_)
                throw ScenarioError(statement.pos, "the run would last at least " +
                                                       DurationText(bound.leastMillis) +
                                                       " of virtual time, past the ceiling of " +
                                                       DurationText(maxMillis_) +
                                                       " that --max-time sets");
        }
        return bound;
    }

  private:
    void Add(RunBound& bound, const Statement& statement) {
        // A repeat, loop or chance counts as one step itself, on top of the steps of its body.
        bound.mostSteps += 1;
        switch (statement.kind) {
            case Statement::Kind::Command:
                return;
            case Statement::Kind::Wait:
                bound.leastMillis += statement.amount.lo;
                bound.mostMillis += statement.amount.hi;
                return;
            case Statement::Kind::At:
                // The statements before took at least this long whatever is drawn.
                if (bound.leastMillis > statement.amount.hi)
                    throw ScenarioError(statement.pos,
                                        "this 'at' is always in the past: the run "
                                        "is at " +
                                            DurationText(bound.leastMillis) +
                                            " or later here; use '+DURATION' or "
                                            "'wait' for a time after the earlier steps");
                // A fixed time can only move the clock forward, hence max and not a sum: with
                // 2000..8000 ms so far, `at 5s` gives 5000..8000.
                bound.leastMillis = std::max(bound.leastMillis, statement.amount.lo);
                bound.mostMillis = std::max(bound.mostMillis, statement.amount.hi);
                return;
            case Statement::Kind::Repeat: {
                // A body of 1000..2000 ms and 3 steps under `repeat 2..5` adds 2000..10000 ms and
                // 15 steps.
                const RunBound body = Block(statement.body, false);
                bound.leastMillis += statement.amount.lo * body.leastMillis;
                bound.mostMillis += statement.amount.hi * body.mostMillis;
                bound.mostSteps += statement.amount.hi * body.mostSteps;
                return;
            }
            case Statement::Kind::Until:
            case Statement::Kind::For: {
                const RunBound body = Block(statement.body, false);
                // Each pass must move time on, or the end would never come.
                if (!(body.leastMillis > 0))
                    throw ScenarioError(statement.pos,
                                        "every pass of this block must take virtual time (a "
                                        "wait or a +DURATION on each path), or it never ends");
                const bool until = statement.kind == Statement::Kind::Until;
                if (until && bound.leastMillis > statement.amount.hi)
                    throw ScenarioError(statement.pos,
                                        "this 'until' is always in the past: the "
                                        "run is at " +
                                            DurationText(bound.leastMillis) + " or later here");
                // The loop starts passes while the time is before its end: the last one may
                // start just before it and run whole.
                const double span =
                    until ? statement.amount.hi - bound.leastMillis : statement.amount.hi;
                // The shortest pass gives the most passes, and the check above keeps the divisor
                // over zero. `for 10s` with passes of at least 3 s can start them at 0, 3, 6 and 9
                // s: 10 / 3 rounded up is 4.
                const double passes = std::ceil(std::max(span, 0.0) / body.leastMillis);
                bound.mostSteps += passes * body.mostSteps;
                if (until) {
                    bound.leastMillis = std::max(bound.leastMillis, statement.amount.lo);
                    bound.mostMillis =
                        std::max(bound.mostMillis, statement.amount.hi) + body.mostMillis;
                } else {
                    bound.leastMillis += statement.amount.lo;
                    bound.mostMillis += statement.amount.hi + body.mostMillis;
                }
                return;
            }
            case Statement::Kind::Chance: {
                // The percentage plays no part: the cheaper branch sets the least and the dearer
                // one the most. With no else, `chance 30% { wait 10s }` adds 0..10000 ms.
                const RunBound hit = Block(statement.body, false);
                const RunBound miss = Block(statement.orElse, false);
                bound.leastMillis += std::min(hit.leastMillis, miss.leastMillis);
                bound.mostMillis += std::max(hit.mostMillis, miss.mostMillis);
                bound.mostSteps += std::max(hit.mostSteps, miss.mostSteps);
                return;
            }
        }
    }

    static std::string Whole(double value) {
        // Prints the double without exponent or fraction: 100000, where std::to_string would add
        // six decimals.
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }

    double maxMillis_;
};

}  // namespace

RunBound CheckRunBound(const Block& statements, std::int64_t maxMillis) {
    return Bounder(maxMillis).Block(statements, true);
}

// Text for people, rounded to one decimal: 90'000 ms is under an hour but not under a minute, so
// it is divided by 60'000 and reads `1.5min`.
std::string DurationText(double millis) {
    struct Unit {
        double size;
        const char* name;
    };
    // Must stay ordered from largest to smallest, as the first unit that fits is used.
    static constexpr Unit kUnits[] = {{3'600'000, "h"}, {60'000, "min"}, {1000, "s"}};
    char text[64];
    for (const auto& unit : kUnits) {
        if (millis < unit.size) continue;
        std::snprintf(text, sizeof text, "%.1f", millis / unit.size);
        std::string shown = text;
        if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
        return shown + unit.name;
    }
    std::snprintf(text, sizeof text, "%.0fms", millis);
    return text;
}

}  // namespace store::desktop::sim

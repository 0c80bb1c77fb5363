#pragma once

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/sim/Distribution.h"

namespace store::desktop::sim {

// One line of the sessions' table: the flat figure name (see FlatFigures) and its label.
struct TableLine {
    std::string figure;
    std::string label;
};

// The views `--by` takes besides an ad kind.
inline constexpr const char* kByCalls = "calls";
inline constexpr const char* kByScreens = "screens";

// Whether `by` names a view: empty (the totals and each kind's shows), an ad kind, calls or
// screens.
bool KnownView(const std::string& by);
// The views by name, for a message: "splash, banner, ..., calls or screens".
std::string ViewNames();

// The lines of a view, for the figures the sessions reported.
std::vector<TableLine> ViewLines(const std::map<std::string, Distribution>& figures,
                                 const std::string& by);

// The table of a view: min, p5, p50, mean, p95 and max of each line. Counts stay whole; the
// mean has two decimals; the session length is in seconds.
void PrintTable(const std::map<std::string, Distribution>& figures, const std::string& by,
                std::ostream& out);

// Two decimals.
std::string Fixed(double value);

}  // namespace store::desktop::sim

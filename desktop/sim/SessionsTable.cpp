/*
 * Turns per-session distributions into a fixed-width text table. The view name decides which
 * figures become lines and in what order; PrintTable gets that list from ViewLines, sizes its
 * first column to it and looks each figure up in the map. Apart from the totals, figure names are
 * dotted strings that begin with the ad kind or the view, so the prefixes built here have to match
 * the map's keys. KnownView and ViewNames use the same kinds and constants, which keeps the
 * accepted and the offered names in step.
 */
#include "desktop/sim/SessionsTable.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "desktop/sim/Summary.h"

namespace store::desktop::sim {
namespace {

// A kind's own figures, in the order a designer reads them.
const std::vector<std::pair<std::string, std::string>>& KindFigureNames() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"requested", "requested"},
        {"paced", "refused, paced"},
        {"throttled", "refused, throttled"},
        {"loaded", "loaded"},
        {"shown", "shown"},
        {"failed", "failed"},
        {"closedEarly", "closed early"},
        {"rewards", "rewards"},
    };
    return names;
}

std::string Whole(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

// Limiting rfind to position 0 tests only the start of the text instead of searching all of it.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string Fixed(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

bool KnownView(const std::string& by) {
    const auto& kinds = AdKinds();
    return by.empty() || by == kByCalls || by == kByScreens ||
           std::find(kinds.begin(), kinds.end(), by) != kinds.end();
}

std::string ViewNames() {
    std::string names;
    for (const auto& kind : AdKinds()) names += kind + ", ";
    return names + kByCalls + " or " + kByScreens;
}

std::vector<TableLine> ViewLines(const std::map<std::string, Distribution>& figures,
                                 const std::string& by) {
    std::vector<TableLine> lines;
    if (by.empty()) {
        // Totals always, so that a table never comes out empty; then each kind's shows.
        lines = {{"requested", "ads requested"},
                 {"refused", "ads refused"},
                 {"paced", "  paced"},
                 {"throttled", "  throttled"},
                 {"loaded", "ads loaded"},
                 {"shown", "ads shown"},
                 {"failed", "ads failed"},
                 {"closedEarly", "closed early"},
                 {"rewards", "rewards"},
                 {"diamonds", "diamonds"},
                 {"sessionMillis", "session length s"}};
        for (const auto& kind : AdKinds())
            if (figures.contains(kind + ".shown"))
                lines.push_back({kind + ".shown", kind + " shown"});
        return lines;
    }
    if (by == kByCalls || by == kByScreens) {
        const std::string prefix = by + ".";
        for (const auto& [name, d] : figures)
            if (StartsWith(name, prefix)) lines.push_back({name, name.substr(prefix.size())});
        return lines;
    }
    for (const auto& [figure, label] : KindFigureNames()) {
        lines.push_back({by + "." + figure, label});
        // The codes go directly under the failed line. For banner, the key banner.failed.40218
        // becomes the label "code 40218", indented; the prefix ends in a dot, so banner.failed
        // itself does not match. Codes follow the map's string order, not numeric order.
        if (figure != "failed") continue;
        const std::string prefix = by + ".failed.";
        for (const auto& [name, d] : figures)
            if (StartsWith(name, prefix))
                lines.push_back({name, "  code " + name.substr(prefix.size())});
    }
    return lines;
}

void PrintTable(const std::map<std::string, Distribution>& figures, const std::string& by,
                std::ostream& out) {
    const auto lines = ViewLines(figures, by);
    const std::string title = by.empty() ? "per session" : by + " per session";
    std::size_t width = title.size() + 1;
    for (const auto& line : lines) width = std::max(width, line.label.size() + 1);
    out << "  " << std::left << std::setw(static_cast<int>(width)) << title << std::right;
    for (const char* head : {"min", "p5", "p50", "mean", "p95", "max"})
        out << std::setw(10) << head;
    out << "\n";
    // Only the calls and screens views can be empty, as the other views have fixed lines.
    if (lines.empty()) out << "  (none in any session)\n";
    for (const auto& line : lines) {
        // A fixed line may name a figure that no session reported; it is still printed, from a
        // default Distribution.
        const auto found = figures.find(line.figure);
        const Distribution d = found == figures.end() ? Distribution{} : found->second;
        const bool seconds = line.figure == "sessionMillis";
        // Ranks of the session length are converted from milliseconds, so 90500 prints as 90.50,
        // while the ranks of counts print with no decimals. The mean does not go through here,
        // because it keeps two decimals for counts too.
        auto rank = [&](double value) { return seconds ? Fixed(value / 1000) : Whole(value); };
        out << "  " << std::left << std::setw(static_cast<int>(width)) << line.label << std::right
            << std::setw(10) << rank(d.min) << std::setw(10) << rank(d.p5) << std::setw(10)
            << rank(d.p50) << std::setw(10) << Fixed(seconds ? d.mean / 1000 : d.mean)
            << std::setw(10) << rank(d.p95) << std::setw(10) << rank(d.max) << "\n";
    }
}

}  // namespace store::desktop::sim

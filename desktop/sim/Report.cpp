/*
 * Writes two plain-text reports on a stack: a timeline in time order and a summary of counts. Both
 * read the simulator's calls and deliveries and the stack's log anew, so they cover what has
 * happened up to the call. The timeline is sorted by virtual time alone, so log ticks are first
 * converted to the milliseconds the store uses. The summary takes refusals from the wording of log
 * lines, so its numbers depend on those messages staying as they are.
 */
#include "desktop/sim/Report.h"

#include <algorithm>
#include <map>

#include "desktop/runtime/VirtualClock.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop {
namespace {

std::string ShortName(const std::string& className) {
    return className.substr(className.rfind('.') + 1);
}

std::string Describe(const SdkCall& call, std::string_view kind) {
    std::string what(kind);
    what += " " + ShortName(call.className) + "." + call.method + "(";
    const bool login = call.method == "onVivoAccountLogin";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) what += ", ";
        // The third argument of the login event is the auth token.
        what += login && i == 2 ? std::string("<token>") : call.args[i];
    }
    return what + ")";
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
std::size_t CountContaining(const std::vector<std::string>& lines, std::string_view part) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(part) != std::string::npos;
    }));
}

}  // namespace

std::vector<TimelineEntry> Timeline(DesktopStack& stack) {
    std::vector<TimelineEntry> entries;
    for (const auto& call : StoreSimulator::Calls())
        entries.push_back({call.time, call.thread, Describe(call, "sdk call")});
    for (const auto& event : StoreSimulator::Deliveries())
        entries.push_back({event.time, event.thread, Describe(event, "sdk event")});
    for (const auto& line : stack.Log().Lines()) {
        // Ticks since the clock's start, cut to whole milliseconds, to be comparable with the
        // store's times.
        entries.push_back({(line.ticks - VirtualClock::kStartTicks) / kTicksPerMillisecond,
                           line.thread,
                           std::string("log ") + LevelName(line.level) + ": " + line.text});
    }
    // Stable, so entries of the same millisecond stay as added: calls, then events, then log
    // lines, whichever came first within it.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.millis < b.millis; });
    return entries;
}

void PrintTimeline(const std::vector<TimelineEntry>& timeline, std::ostream& out) {
    out << "timeline (virtual ms, thread, what):\n";
    for (const auto& e : timeline)
        out << "  " << e.millis << "\t" << e.thread << "\t" << e.what << "\n";
}

void PrintSummary(DesktopStack& stack, const GameState& game, std::ostream& out) {
    std::map<std::string, int> calls;
    int requested = 0;
    int shown = 0;
    for (const auto& call : StoreSimulator::Calls()) {
        ++calls[ShortName(call.className) + "." + call.method];
        if (call.method == "LoadAD") ++requested;
        if (call.method == "ShowAD") ++shown;
    }
    int failed = 0;
    for (const auto& event : StoreSimulator::Deliveries())
        if (event.method == "onAdFailed") ++failed;

    const auto lines = stack.Log().Texts();
    const auto throttled = CountContaining(lines, "正在加载中，无需重复加载");
    // What is left of the "ShowAd" count after taking off the two messages for a started load is
    // counted as paced. With 5, 2 and 1 that leaves 2; one throttled line more makes 3 refused.
    const auto paced = stack.Log().Count("ShowAd") -
                       CountContaining(lines, "TestAD:OnClickIntersitialAD:开始加载") -
                       CountContaining(lines, "TestAD:OnClickIntersitiaVideoAD:开始加载");

    out << "summary:\n";
    // The map keeps the names sorted, so two summaries can be compared line by line.
    for (const auto& [name, count] : calls) out << "  sdk " << name << ": " << count << "\n";
    out << "  ads requested: " << requested << ", refused: " << throttled + paced << " ("
        << throttled << " throttled, " << paced << " paced), shown: " << shown
        << ", failed: " << failed << "\n";
    out << "  rewards granted: " << game.rewardsGranted << ", diamonds: " << game.diamonds << "\n";
    out << "  log lines: " << lines.size() << " (" << stack.Log().Count(LogLevel::Error)
        << " errors)\n";
    out << "  quit: " << (stack.Host().HasQuit() ? "yes" : "no") << "\n";
}

}  // namespace store::desktop

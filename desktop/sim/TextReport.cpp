/*
 * Renders a finished run as text, with optional ANSI colours: the timeline, the summary, the
 * invariants and the warnings. PrintRun builds the whole report in a buffer, masks the run's
 * secrets in it and only then writes to the caller's stream. The other Print functions write
 * straight to the stream they are given, and masking is left to PrintRun. ToneOf chooses a tone
 * from a record's kind and log level, and KindColour turns that tone into a terminal colour.
 */
#include "desktop/sim/TextReport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace store::desktop::sim {
namespace {

// Clears every attribute set before it, so a coloured stretch has to end with it or the colour
// runs on into the following text.
const char* const kReset = "\033[0m";
const char* const kDim = "\033[2m";
const char* const kRed = "\033[1;31m";
const char* const kGreen = "\033[32m";
const char* const kYellow = "\033[33m";

const char* ThreadColour(const std::string& thread) {
    if (thread == "main") return "\033[36m";        // cyan
    if (thread == "android-ui") return "\033[35m";  // magenta
    return "\033[34m";                              // blue: SDK threads
}

// The switch has no default, so compiler warnings can point out a newly added tone. Plain gives an
// empty string, and the text keeps the terminal's own colour.
const char* KindColour(const Record& record) {
    switch (ToneOf(record)) {
        case RecordTone::Strong:
            return "\033[1m";
        case RecordTone::Dim:
            return kDim;
        case RecordTone::Notice:
            return kYellow;
        case RecordTone::Good:
            return kGreen;
        case RecordTone::Bad:
            return kRed;
        case RecordTone::Plain:
            break;
    }
    return "";
}

// A log record shows its level instead of its kind, so errors and warnings stand out even without
// colour.
std::string KindLabel(const Record& record) {
    if (record.kind != Record::Kind::Log) return KindName(record.kind);
    return record.level == LogLevel::Error     ? "error"
           : record.level == LogLevel::Warning ? "warn"
                                               : "log";
}

// Fills on the right and never cuts: a longer text stays whole and pushes the next column along.
// The width counts bytes, so text outside ASCII gets less padding than its look on screen
// suggests.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// One row per kind of ad that was asked for, then each kind's failures by code.
void PrintKinds(const Summary& s, std::ostream& out) {
    if (s.kinds.empty()) return;
    // The order must match the values array below, as both are read by the same index. Each head's
    // length is also the width of its column.
    static const char* const kHeads[] = {"requested", "paced",  "throttled",    "loaded",
                                         "shown",     "failed", "closed early", "rewards"};
    out << "  " << Pad("by kind", 18);
    for (const char* head : kHeads) out << " " << head;
    out << "\n";
    std::vector<std::string> failures;
    // Rows follow the map's alphabetical order, not the order of AdKinds.
    for (const auto& [kind, k] : s.kinds) {
        out << "  " << Pad(kind, 18);
        const int values[] = {k.requested, k.paced,  k.throttled,   k.loaded,
                              k.shown,     k.failed, k.closedEarly, k.rewards};
        for (std::size_t i = 0; i < std::size(values); ++i) {
            const std::string value = std::to_string(values[i]);
            const std::size_t width = std::strlen(kHeads[i]);
            // Right-aligns the number under its head: 12 under "requested" gets 7 spaces. The
            // comparison keeps the unsigned subtraction from wrapping when a number is longer than
            // its head.
            out << " " << std::string(width > value.size() ? width - value.size() : 0, ' ')
                << value;
        }
        out << "\n";
        for (const auto& [code, count] : k.failedByCode)
            failures.push_back(kind + " " + code + ": " + std::to_string(count));
    }
    if (failures.empty()) return;
    // Gives one line such as "failures by code: banner 40218: 2, splash unknown: 1".
    out << "  failures by code:";
    for (std::size_t i = 0; i < failures.size(); ++i) out << (i == 0 ? " " : ", ") << failures[i];
    out << "\n";
}

}  // namespace

RecordTone ToneOf(const Record& record) {
    switch (record.kind) {
        case Record::Kind::Call:
            return RecordTone::Strong;
        case Record::Kind::Event:
        case Record::Kind::Decision:
            return RecordTone::Notice;
        case Record::Kind::Crash:
            return RecordTone::Bad;
        case Record::Kind::Reward:
        case Record::Kind::Consent:
            return RecordTone::Good;
        case Record::Kind::Step:
            return RecordTone::Dim;
        case Record::Kind::Log:
            if (record.level == LogLevel::Error) return RecordTone::Bad;
            if (record.level == LogLevel::Warning) return RecordTone::Notice;
            return RecordTone::Plain;
    }
    // Reached only by a kind the switch does not list.
    return RecordTone::Plain;
}

// The environment can only rule colour out; the descriptor has the last word. An empty NO_COLOR
// counts as unset, and a missing TERM does not prevent colour.
bool ColourWanted(int fd) {
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
    return isatty(fd) == 1;
}

// The remainder is padded to three digits: 12345 gives "12.345s" and 5 gives "0.005s". Expects a
// time of zero or more, since the remainder of a negative one keeps its sign.
std::string Seconds(std::int64_t millis) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03llds", static_cast<long long>(millis / 1000),
                  static_cast<long long>(millis % 1000));
    return text;
}

void PrintTimeline(const RunResult& run, std::ostream& out, const TextStyle& style) {
    out << "timeline of " << run.scenario << " (virtual time, thread, kind, what):\n";
    for (const auto& record : run.records) PrintRecord(record, out, style);
}

void PrintRecord(const Record& record, std::ostream& out, const TextStyle& style) {
    {
        const std::string time = Seconds(record.millis);
        // Right-aligns the time in 10 columns, so "12.345s" gets 3 spaces and the decimal points
        // line up.
        out << "  " << std::string(time.size() < 10 ? 10 - time.size() : 0, ' ') << time << "  ";
        if (style.colour) out << ThreadColour(record.thread);
        // Padding is applied to the bare name and the colour codes are written apart from it.
        // Inside Pad, their bytes would count towards the width and shift the columns.
        out << Pad(record.thread, 10);
        if (style.colour) out << kReset;
        out << "  ";
        if (style.colour) out << KindColour(record);
        // Multi-line texts (the console logs its whole text) stay on their timeline line, and
        // no control character of a text reaches the terminal.
        std::string_view text = record.text;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        out << Pad(KindLabel(record), 7) << " " << Printable(text);
        if (style.colour) out << kReset;
        out << "\n";
    }
}

// The style is unnamed because the summary has no colours.
void PrintSummary(const RunResult& run, std::ostream& out, const TextStyle&) {
    const auto& s = run.summary;
    out << "summary of " << run.scenario << " (seed " << run.seed << "):\n";
    for (const auto& [name, count] : s.calls) out << "  sdk " << name << ": " << count << "\n";
    out << "  ads requested: " << s.adsRequested << ", refused: " << s.Refused() << " ("
        << s.throttled << " throttled, " << s.paced << " paced), shown: " << s.adsShown
        << ", failed: " << s.adsFailed << "\n";
    PrintKinds(s, out);
    out << "  rewards granted: " << s.rewards << ", diamonds: " << s.diamonds << "\n";
    if (!s.screens.empty()) {
        out << "  screens reached:";
        // Becomes a comma after the first entry, as in "screens reached: Home 2, Result 1".
        const char* separator = " ";
        for (const auto& [name, count] : s.screens) {
            out << separator << name << " " << count;
            separator = ", ";
        }
        out << "\n";
    }
    out << "  log lines: " << s.logLines << " (" << s.errorLines << " errors)\n";
    out << "  virtual time: " << Seconds(s.virtualMillis) << " in " << s.frames << " frames\n";
    out << "  quit: " << (s.quit ? "yes" : "no");
    if (run.skipped > 0)
        out << " (" << run.skipped << (run.skipped == 1 ? " statement" : " statements")
            << " after the quit not run)";
    out << "\n";
}

// Goes through the invariants twice: first the full list with the violations under each broken
// one, then the broken ones again on a line of their own.
void PrintInvariants(const RunResult& run, std::ostream& out, const TextStyle& style) {
    out << "invariants:\n";
    for (const auto& invariant : run.invariants) {
        if (invariant.Held()) {
            // Padded to the length of "BROKEN " so that the names line up.
            out << "  " << (style.colour ? kGreen : "") << "held   " << (style.colour ? kReset : "")
                << Pad(invariant.name, 20) << invariant.description << "\n";
            continue;
        }
        out << "  " << (style.colour ? kRed : "") << "BROKEN " << (style.colour ? kReset : "")
            << Pad(invariant.name, 20) << invariant.description << "\n";
        for (const auto& violation : invariant.violations) {
            // A negative time means the violation has no moment, and its detail is printed alone.
            // A time of 1500 gives "at 1.500s: " before the detail.
            out << "        " << (violation.millis >= 0 ? "at " + Seconds(violation.millis) : "")
                << (violation.millis >= 0 ? ": " : "") << Printable(violation.detail) << "\n";
        }
    }
    for (const auto& invariant : run.invariants) {
        if (!invariant.Held())
            out << (style.colour ? kRed : "") << "invariant broken: " << invariant.name << " ("
                << invariant.description << ")" << (style.colour ? kReset : "") << "\n";
    }
}

void PrintRun(const RunResult& run, std::ostream& out, const TextStyle& style) {
    // Rendered whole, then masked: invariant details quote failed expect lines, which may
    // name the token.
    std::ostringstream text;
    if (style.timeline) PrintTimeline(run, text, style);
    PrintSummary(run, text, style);
    PrintInvariants(run, text, style);
    // Also with --quiet, where the timeline's warning lines are not printed.
    for (const auto& warning : run.warnings)
        text << (style.colour ? kYellow : "") << "warning: " << Printable(warning)
             << (style.colour ? kReset : "") << "\n";
    // Must stay the last step and the only write to out: text sent there directly would skip the
    // masking.
    out << Masked(text.str(), run.secrets);
}

}  // namespace store::desktop::sim

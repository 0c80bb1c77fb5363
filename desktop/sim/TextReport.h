#pragma once

#include <ostream>

#include "desktop/sim/RunResult.h"

namespace store::desktop::sim {

struct TextStyle {
    bool colour = false;   // ANSI colours (a terminal)
    bool timeline = true;  // false: the summary and the invariants only
};

// Colour when the descriptor the report goes to (standard output by default) is a terminal,
// NO_COLOR is unset and TERM is not "dumb".
bool ColourWanted(int fd = 1);

void PrintTimeline(const RunResult& run, std::ostream& out, const TextStyle& style);
// How a timeline line is coloured, whatever draws it: the terminal's report and the window share
// the choice and each has its own palette.
enum class RecordTone { Plain, Strong, Dim, Notice, Good, Bad };
RecordTone ToneOf(const Record& record);

// One timeline line.
void PrintRecord(const Record& record, std::ostream& out, const TextStyle& style);
void PrintSummary(const RunResult& run, std::ostream& out, const TextStyle& style);
// One line per invariant; the broken ones with each violation and its time.
void PrintInvariants(const RunResult& run, std::ostream& out, const TextStyle& style);
void PrintRun(const RunResult& run, std::ostream& out, const TextStyle& style);

// "12.345s" for virtual milliseconds.
std::string Seconds(std::int64_t millis);

}  // namespace store::desktop::sim

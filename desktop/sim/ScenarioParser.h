#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "desktop/sim/ScenarioLimits.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// Reads a whole scenario and checks every command. Throws ScenarioError at the first fault,
// so nothing of a bad file runs. Without a `launch` line, `launch first` is put before the
// first statement that needs the game (everything but store answers, prefs and notes).
// The limits of ScenarioLimits.h hold, with `maxMillis` as the ceiling of virtual time.
Scenario ParseScenario(std::string_view text, const std::string& fileName,
                       std::int64_t maxMillis = kDefaultMaxMillis);
// Reads the file, which must be a regular file (a FIFO or a device could block or never
// end); a file that cannot be read is a ScenarioError at line 0.
Scenario ParseScenarioFile(const std::filesystem::path& file,
                           std::int64_t maxMillis = kDefaultMaxMillis);

// One line of the interactive prompt: one statement (a block must open and close on the
// line). `launched` tells whether setup lines are still allowed. The secrets its commands
// hand over are added to `secrets`. Positions name the prompt's `lineNumber`-th line.
Block ParseInteractiveLine(std::string_view line, bool launched,
                           std::vector<std::string>* secrets = nullptr, int lineNumber = 1);

// The words that open a statement other than a command (blocks and times).
std::vector<std::string> StatementWords();

// A duration on the command line ("90s", "48h"): one duration of the scenario language.
// Throws ScenarioError (at line 0 of `what`) otherwise.
double ParseDurationOption(const std::string& text, const std::string& what);

}  // namespace store::desktop::sim

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// Reads a whole scenario and checks every command. Throws ScenarioError at the first fault,
// so nothing of a bad file runs. Without a `launch` line, `launch first` is put before the
// first statement that needs the game (everything but store answers, prefs and notes).
Scenario ParseScenario(std::string_view text, const std::string& fileName);
// Reads the file; a file that cannot be read is a ScenarioError at line 0.
Scenario ParseScenarioFile(const std::filesystem::path& file);

// One line of the interactive prompt: one statement (a block must open and close on the
// line). `launched` tells whether setup lines are still allowed.
Block ParseInteractiveLine(std::string_view line, bool launched);

}  // namespace store::desktop::sim

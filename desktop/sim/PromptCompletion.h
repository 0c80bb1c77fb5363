#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace store::desktop::sim {

// The words that may complete the last word of `line` (the text before the cursor), sorted:
// what the scenario language takes there as its parser and command readers report it (verbs,
// kinds, answers, settings as `key=`), the prompt's own words at the start of the line, the
// console screen's buttons after `player console` and the game's screen names after
// `expect screen`.
std::vector<std::string> Completions(std::string_view line);

// Hooks Completions to libedit's tab key; before libedit starts.
void InstallCompletion();

}  // namespace store::desktop::sim

#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "desktop/sim/RunResult.h"

namespace store::desktop::sim {

// The "format" of every document; it changes whenever the shape does (store-sim.schema.json).
extern const char* const kFormat;

// One run as the documented JSON object (scenarios/README.md, "JSON document").
nlohmann::ordered_json RunJson(const RunResult& run);
// The whole document of one invocation: every run, and whether all held.
nlohmann::ordered_json DocumentJson(const std::vector<RunResult>& runs);

// Every string in `json` with the secrets hidden.
void MaskStrings(nlohmann::ordered_json& json, const std::vector<std::string>& secrets);

// The text of a document; bytes that are not UTF-8 (a Java text can hold any) become U+FFFD
// rather than failing the write half-way.
std::string JsonText(const nlohmann::ordered_json& json, int indent = -1);

}  // namespace store::desktop::sim

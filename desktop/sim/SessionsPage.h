#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace store::desktop::sim {

// One self-contained page of a --sessions document: a histogram per figure and the failed
// sessions with their replay commands. It loads nothing from the network.
std::string SessionsPage(const nlohmann::ordered_json& document);

}  // namespace store::desktop::sim

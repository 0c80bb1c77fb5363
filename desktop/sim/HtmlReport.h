#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/sim/RunResult.h"

namespace store::desktop::sim {

// One self-contained page (no network): per run, the timeline drawn as swim lanes per thread on
// the virtual time axis, screens and popups, ads as spans from request to their end by outcome,
// refusals, rewards and broken invariants marked, the summary and the invariants beside it.
// The page's script draws from the JSON document embedded in it, fitted to the window, and
// redraws what is in view on zoom and pan; once drawn, <body> carries data-ready="yes" and
// data-lanes (lanes drawn), and data-errors when a script error happened. Each run's <section>
// carries data-view-start / data-view-end, the virtual milliseconds in view.
std::string HtmlPage(const std::vector<RunResult>& runs);

// A JSON text safe inside a page's script element (no "<" to close it early).
std::string ScriptSafe(const std::string& json);

// The start of every page the simulator writes, up to and into its <style>: the document type,
// the content policy that keeps it off the network, the title and the style the pages share.
// The page goes on with its own style rules, then "</style>".
std::string PageHead(std::string_view title);

}  // namespace store::desktop::sim

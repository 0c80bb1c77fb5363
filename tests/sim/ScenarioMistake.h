#pragma once

// A scenario text the parser must refuse, and the check every table of them shares.

#include <gtest/gtest.h>

#include <functional>

#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {

struct ScenarioMistake {
    const char* text;
    int line;
    int column;
    const char* message;  // the start of the expected message
};

// Parses `bad.text` as `file`: it must be refused at the mistake's line and column with a
// message starting as given; `more` checks the error further.
inline void ExpectRefused(const ScenarioMistake& bad, const char* file,
                          const std::function<void(const ScenarioError&)>& more = {}) {
    try {
        ParseScenario(bad.text, file);
        FAIL() << "no error for: " << bad.text;
    } catch (const ScenarioError& e) {
        EXPECT_EQ(e.Pos().line, bad.line) << e.what();
        EXPECT_EQ(e.Pos().column, bad.column) << e.what();
        EXPECT_EQ(e.Message().rfind(bad.message, 0), 0u) << e.what();
        if (more) more(e);
    }
}

}  // namespace store::desktop::sim

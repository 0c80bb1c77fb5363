#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

struct Token {
    enum class Kind { Value, Equals, Plus, LeftBrace, RightBrace, Semicolon, Newline };
    Kind kind = Kind::Value;
    Arg value;  // the word or value, for Kind::Value; its pos for every kind
};

// Splits one line (without its newline) into tokens; a '#' outside a string ends the line.
// Throws ScenarioError at the first character that starts no token.
std::vector<Token> LexLine(std::string_view line, const std::string& file, int lineNumber);

}  // namespace store::desktop::sim

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

std::string SourcePos::Text() const {
    if (line == 0) return file;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

int Characters(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

ScenarioError::ScenarioError(const SourcePos& pos, const std::string& message)
    : std::runtime_error(pos.Text() + ": " + message), pos_(pos), message_(message) {}

const char* KindName(Arg::Kind kind) {
    switch (kind) {
        case Arg::Kind::Word:
            return "word";
        case Arg::Kind::Number:
            return "number";
        case Arg::Kind::Duration:
            return "duration";
        case Arg::Kind::Percent:
            return "percentage";
        case Arg::Kind::String:
            return "string";
    }
    return "value";
}

}  // namespace store::desktop::sim

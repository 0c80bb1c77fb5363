/*
 * Holds the text helpers that positions, error messages and escaped output are built from. They
 * keep no state between calls and walk the text byte by byte, leaning on UTF-8's rule that a
 * continuation byte has 10 as its top two bits. The error type joins position and message once for
 * what(), and keeps both apart for callers that want only one.
 */
#include "desktop/sim/ScenarioSyntax.h"

#include <algorithm>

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

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Both hex digits are written even for small values: byte 0x07 becomes \x07. Bytes
            // from 0x80 up take the branch below unchanged, which keeps UTF-8 text readable.
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::size_t InvalidUtf8At(std::string_view text) {
    // The lead byte of each sequence length: its mask, its bits, the smallest code it may
    // carry (anything smaller is an overlong form).
    struct Form {
        unsigned char mask;
        unsigned char bits;
        std::size_t length;
        std::uint32_t least;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const Form* form = nullptr;
        for (const auto& candidate : kForms)
            if ((lead & candidate.mask) == candidate.bits) form = &candidate;
        // No form fits a stray continuation byte or a lead of 0xF8 and above. The length test
        // comes before the loop, so a sequence cut short by the end of the text is never read past
        // it.
        if (form == nullptr || at + form->length > text.size()) return at;
        // Clearing the mask leaves the lead's payload, and each further byte adds six bits: E2 82
        // AC gives 0x2, then 0x82, then 0x20AC.
        std::uint32_t code = lead & static_cast<unsigned char>(~form->mask);
        for (std::size_t i = 1; i < form->length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return at;
            code = (code << 6) | (next & 0x3F);
        }
        // UTF-16 surrogates and values past Unicode are not UTF-8 either.
        if (code < form->least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return at;
        at += form->length;
    }
    return std::string_view::npos;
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

std::string Counted(std::int64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

namespace {

std::size_t Edits(std::string_view a, std::string_view b) {
    // Edit distance with a single row: before pass i, row[j] is the cost of turning the first i-1
    // characters of a into the first j of b. The overwritten upper-left value lives on in
    // `diagonal`.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::string>& known) {
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        const auto type = name.substr(0, dot);
        const auto method = name.substr(dot);  // with its dot
        for (const auto& candidate : known)
            if (candidate.starts_with(type) && candidate.ends_with(method)) return candidate;
    }
    std::string best;
    // One above the largest accepted distance, since the test below is strict: a name of 12 bytes
    // allows 4 edits. Among equals the earliest candidate wins.
    std::size_t fewest = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const auto& candidate : known) {
        const auto edits = Edits(name, candidate);
        if (edits < fewest) {
            fewest = edits;
            best = candidate;
        }
    }
    return best;
}

}  // namespace store::desktop::sim

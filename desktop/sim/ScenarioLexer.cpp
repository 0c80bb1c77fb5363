/*
 * Splits one line of scenario text into tokens, each carrying the position where it starts. The
 * line is first checked as UTF-8; then blanks are skipped and the first character of each token
 * picks the reader for it. The readers share one byte offset and one column, which move only
 * through Step, so error positions stay right. Durations come out in milliseconds, and single
 * numbers and ranges share one form with a low and a high end. The first thing that does not fit
 * throws a ScenarioError, so a caller gets all of a line's tokens or none.
 */
#include "desktop/sim/ScenarioLexer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "desktop/sim/ScenarioLimits.h"

namespace store::desktop::sim {
namespace {

// The cast matters here and in the tests below: passing a negative char to the cctype functions is
// undefined behaviour.
bool WordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// Digits and these marks may continue a word but not begin one. '=' is not among them, so "key=5"
// gives three tokens.
bool WordPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == '/' || c == ':';
}

// The limit as error messages print it. The checks compare with kMaxLiteral, so the two must
// change together.
const char* const kLargest = "1000000000000000";

bool Digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Made for one pass over one line: the offset never goes back. It holds a view of the line and a
// reference to the file name, so both must outlive it.
class LineLexer {
  public:
    LineLexer(std::string_view line, const std::string& file, int lineNumber)
        : line_(line), file_(file), lineNumber_(lineNumber) {}

    std::vector<Token> Run() {
        // The column counts characters, not bytes: a bad byte after three characters is reported
        // at column 4, however many bytes those took.
        if (const auto bad = InvalidUtf8At(line_); bad != std::string_view::npos)
            throw ScenarioError({file_, lineNumber_, 1 + Characters(line_.substr(0, bad))},
                                "this byte is not UTF-8 text, which a scenario must be");
        std::vector<Token> tokens;
        while (true) {
            while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) Step();
            // A '#' starts a comment only between tokens; inside a string it is plain text. As it
            // cannot be part of a word, it also ends one it directly follows.
            if (at_ >= line_.size() || line_[at_] == '#') break;
            // Accepts the carriage return of a CRLF line ending, but only as the last byte;
            // elsewhere Next refuses it.
            if (line_[at_] == '\r' && at_ + 1 == line_.size()) break;
            tokens.push_back(Next());
        }
        return tokens;
    }

  private:
    SourcePos Here() const { return {file_, lineNumber_, column_}; }

    // One byte on; columns count characters, so UTF-8 continuation bytes do not move them.
    void Step() {
        // For a two-byte character the first step lands on the continuation byte and leaves the
        // column alone; the second moves it by one.
        ++at_;
        if (at_ < line_.size() && (static_cast<unsigned char>(line_[at_]) & 0xC0) == 0x80) return;
        ++column_;
    }

    Token Simple(Token::Kind kind) {
        Token token;
        token.kind = kind;
        token.value.pos = Here();
        token.value.text = std::string(1, line_[at_]);
        Step();
        return token;
    }

    Token Next() {
        const char c = line_[at_];
        if (c == '=') return Simple(Token::Kind::Equals);
        if (c == '{') return Simple(Token::Kind::LeftBrace);
        if (c == '}') return Simple(Token::Kind::RightBrace);
        if (c == ';') return Simple(Token::Kind::Semicolon);
        // A '+' counts only directly before a digit, so "+5s" gives a plus and then a duration. A
        // '-' instead belongs to the number itself.
        if (c == '+' && at_ + 1 < line_.size() && Digit(line_[at_ + 1]))
            return Simple(Token::Kind::Plus);
        if (c == '"') return String();
        if (Digit(c) || (c == '-' && at_ + 1 < line_.size() && Digit(line_[at_ + 1])))
            return Number();
        if (WordStart(c)) return Word();
        // One byte of a longer character is not valid text by itself, so it is described instead
        // of printed.
        std::string shown =
            static_cast<unsigned char>(c) < 0x80 ? Printable(std::string(1, c)) : "non-ASCII";
        throw ScenarioError(Here(), "unexpected character '" + shown +
                                        "'; expected a word, a number, a \"string\", '=', "
                                        "';', '{' or '}'");
    }

    Token Word() {
        Token token;
        token.value.pos = Here();
        token.value.kind = Arg::Kind::Word;
        const std::size_t start = at_;
        while (at_ < line_.size() && WordPart(line_[at_])) {
            // "a..b" is a range, never part of a word
            if (line_[at_] == '.' && at_ + 1 < line_.size() && line_[at_ + 1] == '.') break;
            Step();
        }
        token.value.text = std::string(line_.substr(start, at_ - start));
        return token;
    }

    // The token keeps the position of the opening quote, which is where a missing closing quote is
    // reported. Its text is the content without quotes and with escapes resolved.
    Token String() {
        Token token;
        token.value.pos = Here();
        token.value.kind = Arg::Kind::String;
        Step();  // the opening quote
        std::string text;
        while (true) {
            // Stopping at a carriage return keeps the line ending out of the text.
            if (at_ >= line_.size() || line_[at_] == '\r')
                throw ScenarioError(token.value.pos,
                                    "unterminated string; expected a closing '\"'");
            const char c = line_[at_];
            if (c == '"') {
                Step();
                break;
            }
            if (c == '\\') {
                // Taken before stepping on, so an escape error points at the backslash.
                const SourcePos escapePos = Here();
                Step();
                if (at_ >= line_.size())
                    throw ScenarioError(escapePos, "unterminated string; expected a closing '\"'");
                const char e = line_[at_];
                if (e == '"' || e == '\\') {
                    text += e;
                } else if (e == 'n') {
                    text += '\n';
                } else {
                    throw ScenarioError(escapePos, "unknown escape '\\" +
                                                       Printable(std::string(1, e)) +
                                                       "'; expected \\\", \\\\ or \\n");
                }
                Step();
                continue;
            }
            text += c;
            Step();
        }
        token.value.text = std::move(text);
        return token;
    }

    // A literal: digits, an optional fraction, an optional unit or '%'.
    struct Literal {
        // Milliseconds for a duration, else the number as written: "1.5s" holds 1500 and "20%"
        // holds 20.
        double value = 0;
        Arg::Kind kind = Arg::Kind::Number;
        std::string unit;
    };

    Literal ReadLiteral() {
        const SourcePos start = Here();
        const std::size_t from = at_;
        if (line_[at_] == '-') Step();
        // Next has already seen a digit at the start of a number, but the upper end of a range may
        // be a lone '-'.
        if (at_ >= line_.size() || !Digit(line_[at_]))
            throw ScenarioError(Here(), "expected a digit");
        while (at_ < line_.size() && Digit(line_[at_])) Step();
        // The dot is taken only when a digit follows. In "1..5" both dots are left for Number to
        // read as a range, and in "1." the dot is refused at the end of this method.
        if (at_ + 1 < line_.size() && line_[at_] == '.' && Digit(line_[at_ + 1])) {
            Step();
            while (at_ < line_.size() && Digit(line_[at_])) Step();
        }
        const std::string digits(line_.substr(from, at_ - from));
        Literal literal;
        // from_chars ignores the locale, so the decimal separator is a dot on every machine.
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), literal.value);
        if (error == std::errc::result_out_of_range || std::fabs(literal.value) > kMaxLiteral)
            throw ScenarioError(
                start, "'" + digits + "' is too large; a value may be at most " + kLargest);
        if (error != std::errc() || end != digits.data() + digits.size())
            throw ScenarioError(start, "'" + digits + "' is not a number");
        const SourcePos unitPos = Here();
        const std::size_t unitFrom = at_;
        while (at_ < line_.size() && std::isalpha(static_cast<unsigned char>(line_[at_]))) Step();
        literal.unit = std::string(line_.substr(unitFrom, at_ - unitFrom));
        if (at_ < line_.size() && line_[at_] == '%' && literal.unit.empty()) {
            Step();
            literal.kind = Arg::Kind::Percent;
            literal.unit = "%";
        } else if (!literal.unit.empty()) {
            literal.kind = Arg::Kind::Duration;
            // Already the base unit, so nothing is converted; "1.5min" becomes 90000.
            if (literal.unit == "ms") {
            } else if (literal.unit == "s") {
                literal.value *= 1000;
            } else if (literal.unit == "min") {
                literal.value *= 60'000;
            } else if (literal.unit == "h") {
                literal.value *= 3'600'000;
            } else {
                throw ScenarioError(
                    unitPos, "unknown unit '" + literal.unit + "'; expected ms, s, min, h or %");
            }
            // Plain numbers and percentages may be negative.
            if (literal.value < 0)
                throw ScenarioError(start, "'" + std::string(line_.substr(from, at_ - from)) +
                                               "' is negative; a duration is 0 or more");
            // Checked again because the conversion can push an accepted number over the limit.
            if (std::fabs(literal.value) > kMaxLiteral)
                throw ScenarioError(start, "'" + std::string(line_.substr(from, at_ - from)) +
                                               "' is too long; a duration may be at most " +
                                               kLargest + " ms");
        }
        // Catches text stuck to a literal, such as "10s2" or "5_a", but lets ".." through, since
        // Number reads the upper end from there.
        if (at_ < line_.size() && WordPart(line_[at_]) &&
            !(line_[at_] == '.' && at_ + 1 < line_.size() && line_[at_ + 1] == '.'))
            throw ScenarioError(Here(), "unexpected character after a number; expected a space");
        return literal;
    }

    Token Number() {
        Token token;
        token.value.pos = Here();
        const std::size_t from = at_;
        const Literal lo = ReadLiteral();
        // A single value becomes a range with equal ends.
        Literal hi = lo;
        if (at_ + 1 < line_.size() && line_[at_] == '.' && line_[at_ + 1] == '.') {
            Step();
            Step();
            const SourcePos hiPos = Here();
            // No space may follow the dots: "1.. 5" is refused here.
            if (at_ >= line_.size() || !(Digit(line_[at_]) || line_[at_] == '-'))
                throw ScenarioError(hiPos, "expected the upper end of the range");
            hi = ReadLiteral();
            // Each end needs its own unit: "1..5s" mixes a number with a duration and is refused,
            // while "500ms..2s" is 500 to 2000.
            if (hi.kind != lo.kind)
                throw ScenarioError(
                    hiPos, std::string("both ends of a range must be ") + KindName(lo.kind) + "s");
            // Compares converted values, so "500ms..1s" is in order. Equal ends are allowed.
            if (hi.value < lo.value)
                throw ScenarioError(hiPos,
                                    "the upper end of a range must not be below its lower end");
        }
        token.value.kind = lo.kind;
        token.value.value = {lo.value, hi.value};
        token.value.text = std::string(line_.substr(from, at_ - from));
        return token;
    }

    std::string_view line_;
    const std::string& file_;
    int lineNumber_;
    std::size_t at_ = 0;
    int column_ = 1;
};

}  // namespace

// A line that is empty, blank or only a comment gives an empty list, not an error.
std::vector<Token> LexLine(std::string_view line, const std::string& file, int lineNumber) {
    return LineLexer(line, file, lineNumber).Run();
}

}  // namespace store::desktop::sim

#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store::desktop::sim {

// Where something stands in a scenario file; lines and columns count from 1.
struct SourcePos {
    std::string file;
    int line = 0;
    int column = 0;
    std::string Text() const;
};

// Characters of UTF-8 text, as columns count them: continuation bytes do not count.
int Characters(std::string_view text);

// The text with control characters shown as escapes (\n, \t, \x1b), so that what a file
// or a log line holds cannot move the cursor or recolour a terminal.
std::string Printable(std::string_view text);

// Where `text` stops being valid UTF-8 (a byte offset), or npos when all of it is.
std::size_t InvalidUtf8At(std::string_view text);

// "1 call", "3 calls": `count` and the noun, singular or plural (a noun that takes -s).
std::string Counted(std::int64_t count, std::string_view noun);

// The name in `known` that `name` most likely meant, or "" when none is close: a known
// "Class.method" with the same method whose class begins with the one written, else the one
// fewest edits away (at most a third of the name's length, at least 2).
std::string ClosestName(std::string_view name, const std::vector<std::string>& known);

// Bad scenario input: "file:line:column: message".
class ScenarioError : public std::runtime_error {
  public:
    ScenarioError(const SourcePos& pos, const std::string& message);
    const SourcePos& Pos() const { return pos_; }
    const std::string& Message() const { return message_; }

  private:
    SourcePos pos_;
    std::string message_;
};

// A number, or a range "lo..hi" drawn from the run's seed each time it is used. Durations are
// held in milliseconds, percentages as 0..100.
struct Quantity {
    double lo = 0;
    double hi = 0;
    bool Ranged() const { return lo != hi; }
};

// One word or value of a command line.
struct Arg {
    enum class Kind { Word, Number, Duration, Percent, String };
    SourcePos pos;
    Kind kind = Kind::Word;
    std::string text;  // the word, the string's content, or the literal as written
    Quantity value;    // numbers, durations (ms) and percentages
};

const char* KindName(Arg::Kind kind);

// A command as written: its words and values in order, and its key=value pairs.
struct Command {
    SourcePos pos;
    std::vector<Arg> args;
    std::vector<std::pair<Arg, Arg>> named;  // key (a word), value
    std::string source;                      // the command's text, trimmed
};

class Runner;

// What a command does, checked when the file is read and run later.
struct BoundCommand {
    enum class Category { Setup, Launch, Store, Player, Manager, Expect, Note };
    Category category = Category::Note;
    std::function<void(Runner&)> run;
    // Texts this command hands over that no output may show (an auth token it answers with).
    std::vector<std::string> secrets = {};
};

struct Statement;
using Block = std::vector<Statement>;

struct Statement {
    // Until: the body again and again while the virtual time is before `amount`; For: the same
    // for `amount` from the start of the block. The end is looked at before each pass.
    enum class Kind { Command, Wait, At, Repeat, Chance, Until, For };
    Kind kind = Kind::Command;
    SourcePos pos;
    Quantity amount;  // Wait/At/Until/For: milliseconds; Repeat: count; Chance: percent
    BoundCommand command;
    std::string source;  // the command's text, for the timeline
    Block body;
    Block orElse;  // Chance only
};

struct Scenario {
    std::string name;  // file stem, or "default"
    Block statements;
    std::vector<std::string> secrets;  // of every command, known before anything runs
    // The longest virtual time the statements can take (ms), at the largest draws.
    double mostMillis = 0;
};

}  // namespace store::desktop::sim

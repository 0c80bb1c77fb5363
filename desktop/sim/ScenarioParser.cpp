#include "desktop/sim/ScenarioParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "desktop/sim/CompletionProbe.h"
#include "desktop/sim/ScenarioLexer.h"
#include "desktop/sim/Verbs.h"

namespace store::desktop::sim {
namespace {

using Category = BoundCommand::Category;

// The words that open a statement other than a command.
constexpr std::string_view kRepeat = "repeat";
constexpr std::string_view kChance = "chance";
constexpr std::string_view kUntil = "until";
constexpr std::string_view kFor = "for";
constexpr std::string_view kWait = "wait";
constexpr std::string_view kAt = "at";

// Compares the kind as well as the text, so a quoted "repeat" is a string and opens no block.
bool IsWord(const Token& token, std::string_view word) {
    return token.kind == Token::Kind::Value && token.value.kind == Arg::Kind::Word &&
           token.value.text == word;
}

// Text for the "found ..." half of an error. A string is named without its contents; the end
// marker is a Newline token, so it reads as the end of the line.
std::string Describe(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Newline:
            return "the end of the line";
        case Token::Kind::Value:
            if (token.value.kind == Arg::Kind::String) return "a string";
            return std::string(KindName(token.value.kind)) + " '" + token.value.text + "'";
        default:
            return "'" + token.value.text + "'";
    }
}

// Does running this need the game up? Store answers, prefs and notes do not, nor a chance or a
// repeat of them only (a store randomised before launch).
bool NeedsGame(const Statement& statement) {
    // Only these two are judged by their contents, both branches included; an empty repeat needs
    // nothing.
    if (statement.kind == Statement::Kind::Chance || statement.kind == Statement::Kind::Repeat) {
        for (const auto& inner : statement.body)
            if (NeedsGame(inner)) return true;
        for (const auto& inner : statement.orElse)
            if (NeedsGame(inner)) return true;
        return false;
    }
    // Waits, fixed times and timed loops count as needing the game, so `chance 30% { wait 1s }`
    // does too. A launch command also gives true, which is why InsertLaunch tests for it first.
    if (statement.kind != Statement::Kind::Command) return true;
    const auto category = statement.command.category;
    return category != Category::Store && category != Category::Setup && category != Category::Note;
}

class Parser {
  public:
    // The tokens must end with the extra marker that LexAll adds: the cursor logic uses size() -
    // 1, which would wrap around on an empty vector.
    Parser(std::vector<Token> tokens, bool interactive, bool launched)
        : tokens_(std::move(tokens)), interactive_(interactive), launched_(launched) {}

    Block ParseFile() {
        Block block = ParseBlock(nullptr, 0);
        // Runs after the whole file is parsed, since only then is it known whether a launch was
        // written further down.
        if (!launched_) InsertLaunch(block);
        return block;
    }

    // One statement; a time with its command (`+2s player song`) is one statement as typed.
    Block ParseLine() {
        Block block;
        SkipSeparators();
        // A blank line or a lone comment is no error; it gives an empty block.
        if (AtEnd()) {
            CompletionProbe::OfferStatement();
            return block;
        }
        if (Peek().kind == Token::Kind::RightBrace)
            throw ScenarioError(Peek().value.pos, "'}' closes no block");
        ParseStatement(block, 0);
        const Token& after = Peek();
        if (!AtEnd() && after.kind != Token::Kind::Newline &&
            after.kind != Token::Kind::Semicolon && after.kind != Token::Kind::RightBrace)
            Expected("the end of the statement");
        // A trailing ';' is accepted, but `wait 1s; wait 2s` stops here because tokens remain
        // after the separator.
        SkipSeparators();
        if (!AtEnd()) throw ScenarioError(Peek().value.pos, "one statement per line at the prompt");
        return block;
    }

    const std::vector<std::string>& Secrets() const { return secrets_; }

  private:
    // The cursor never passes the last token, the end marker. Take returns the marker again and
    // again without moving, so Peek stays valid however often it is called. For `wait 1s` the
    // tokens are two values, a newline and the marker, and AtEnd becomes true at index 3.
    const Token& Peek() const { return tokens_[at_]; }
    const Token& Take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    bool AtEnd() const { return at_ >= tokens_.size() - 1; }

    // Blames the token under the cursor, so callers must test a token before they take it.
    [[noreturn]] void Expected(const std::string& what) const {
        throw ScenarioError(Peek().value.pos, "expected " + what + ", found " + Describe(Peek()));
    }

    void SkipSeparators() {
        while (!AtEnd() &&
               (Peek().kind == Token::Kind::Newline || Peek().kind == Token::Kind::Semicolon))
            ++at_;
    }

    // Statements up to the '}' that closes `open` (or the end, at the top).
    Block ParseBlock(const Token* open, int depth) {
        // Stops in front of the closing '}' and leaves it for ParseBraced, which keeps the brace
        // handling for both ends in one place. A null `open` means the top level, where the end of
        // input is the normal way out and a '}' is an error.
        Block block;
        while (true) {
            SkipSeparators();
            if (AtEnd()) {
                CompletionProbe::OfferStatement();
                if (open != nullptr)
                    throw ScenarioError(open->value.pos,
                                        "this block is never closed; expected '}'");
                return block;
            }
            if (Peek().kind == Token::Kind::RightBrace) {
                if (open == nullptr) throw ScenarioError(Peek().value.pos, "'}' closes no block");
                return block;
            }
            ParseStatement(block, depth);
            const Token& after = Peek();
            // A '}' may follow a statement directly, so `{ wait 1s }` needs no separator.
            if (!AtEnd() && after.kind != Token::Kind::Newline &&
                after.kind != Token::Kind::Semicolon && after.kind != Token::Kind::RightBrace)
                Expected("the end of the statement");
        }
    }

    Block ParseBraced(int depth) {
        // Newlines are not skipped here, so the '{' has to be on the line of its statement.
        if (Peek().kind != Token::Kind::LeftBrace) Expected("'{'");
        // Tested before the recursion, which keeps the call depth bounded: the 32nd level of
        // blocks is accepted and the 33rd refused.
        if (depth + 1 > kMaxNesting)
            throw ScenarioError(Peek().value.pos, "blocks nest more than " +
                                                      std::to_string(kMaxNesting) +
                                                      " deep here, the most a scenario may");
        // The copy outlives the call below, which needs its position to report a block that is
        // never closed.
        const Token open = Take();
        Block body = ParseBlock(&open, depth + 1);
        Take();  // '}'
        return body;
    }

    Arg TakeValue(Arg::Kind kind, const std::string& what) {
        // Checks before taking, so a wrong kind is reported at the offending token.
        const Token& token = Peek();
        if (token.kind != Token::Kind::Value || token.value.kind != kind) Expected(what);
        return Take().value;
    }

    // Chooses by the first token and treats whatever is no known opening word as a command. It
    // appends one statement to `block`, or two when a time is followed by a command. `first` stays
    // valid after Take because the token vector does not change during parsing.
    void ParseStatement(Block& block, int depth) {
        const Token& first = Peek();
        Statement statement;
        statement.pos = first.value.pos;
        if (IsWord(first, kRepeat)) {
            Take();
            const Arg count = TakeValue(Arg::Kind::Number, "a count of repeats (like 3 or 2..5)");
            // Both ends of the range must be whole: 3 and 2..5 pass, 2.5 does not. Zero is valid
            // and skips the body.
            if (count.value.lo < 0 || std::floor(count.value.lo) != count.value.lo ||
                std::floor(count.value.hi) != count.value.hi)
                throw ScenarioError(count.pos, "a repeat count must be a whole number, 0 or more");
            if (count.value.hi > static_cast<double>(kMaxRepeat))
                throw ScenarioError(count.pos,
                                    "a repeat count may be at most " + std::to_string(kMaxRepeat));
            statement.kind = Statement::Kind::Repeat;
            statement.amount = count.value;
            statement.body = ParseBraced(depth);
            block.push_back(std::move(statement));
            return;
        }
        if (IsWord(first, kUntil) || IsWord(first, kFor)) {
            const bool absolute = IsWord(first, kUntil);
            Take();
            const Arg time = TakeValue(
                Arg::Kind::Duration, absolute ? "a time (like 30min)" : "a duration (like 30min)");
            // At the top this time is on the clock of the whole run; in a block, a second pass
            // would meet the same time again. `for` is relative and so may be nested.
            if (absolute && depth > 0)
                throw ScenarioError(statement.pos,
                                    "'until' names a fixed time, which a block would repeat; "
                                    "inside a block use 'for DURATION'");
            statement.kind = absolute ? Statement::Kind::Until : Statement::Kind::For;
            statement.amount = time.value;
            statement.body = ParseBraced(depth);
            block.push_back(std::move(statement));
            return;
        }
        if (IsWord(first, kChance)) {
            Take();
            const Arg chance = TakeValue(Arg::Kind::Percent, "a percentage (like 30%)");
            // Unlike counts and durations, a chance takes no range: 10%..20% is refused.
            if (chance.value.Ranged() || chance.value.lo < 0 || chance.value.lo > 100)
                throw ScenarioError(chance.pos, "a chance must be one percentage from 0% to 100%");
            statement.kind = Statement::Kind::Chance;
            statement.amount = chance.value;
            statement.body = ParseBraced(depth);
            // The `else` must follow the '}' on the same line, since a newline token in between
            // ends the statement.
            if (IsWord(Peek(), "else")) {
                Take();
                statement.orElse = ParseBraced(depth);
            }
            block.push_back(std::move(statement));
            return;
        }
        if (IsWord(first, kWait)) {
            Take();
            statement.kind = Statement::Kind::Wait;
            statement.amount =
                TakeValue(Arg::Kind::Duration, "a duration (like 2s or 500ms)").value;
            block.push_back(std::move(statement));
            return;
        }
        // `at 5s` and `+5s` share this path because both may carry a command on the same line.
        // They become a time statement followed by a separate command statement in the same block.
        if (IsWord(first, kAt) || first.kind == Token::Kind::Plus) {
            const bool absolute = first.kind != Token::Kind::Plus;
            Take();
            const Arg time = TakeValue(Arg::Kind::Duration, "a time (like 12s or 1.5min)");
            if (absolute) {
                if (depth > 0)
                    throw ScenarioError(statement.pos,
                                        "'at' names a fixed time, which a block would repeat; "
                                        "inside a block use '+DURATION' or 'wait'");
                // Compares the earliest draw with the latest draw of the previous `at`, so the
                // order holds for every draw: after `at 5s..8s`, `at 6s` is refused and `at 8s`
                // passes.
                if (time.value.lo < lastAt_)
                    throw ScenarioError(time.pos, "'at " + time.text +
                                                      "' comes before the time of an earlier 'at'");
                lastAt_ = time.value.hi;
            }
            // A '+' time is stored as a plain wait, so later stages need no case for it.
            statement.kind = absolute ? Statement::Kind::At : Statement::Kind::Wait;
            statement.amount = time.value;
            block.push_back(std::move(statement));
            if (AtEnd() || Peek().kind == Token::Kind::Newline) CompletionProbe::OfferCommand();
            // Goes straight to the command parser, so a time cannot introduce a block: in `+2s
            // repeat 3 {` the word repeat is read as a command word and the '{' is refused.
            if (!AtEnd() && Peek().kind == Token::Kind::Value) ParseCommand(block, depth);
            return;
        }
        ParseCommand(block, depth);
    }

    // Gathers values up to a separator, '}' or the end, splitting positional ones from
    // `name=value` pairs. `foo x=3 bar` gives the args foo and bar and the named pair x, 3. A
    // repeated name is kept twice and reaches BindCommand that way.
    void ParseCommand(Block& block, int depth) {
        Command command;
        command.pos = Peek().value.pos;
        while (!AtEnd() && Peek().kind != Token::Kind::Newline &&
               Peek().kind != Token::Kind::Semicolon && Peek().kind != Token::Kind::RightBrace) {
            const Token& token = Peek();
            if (token.kind == Token::Kind::LeftBrace)
                throw ScenarioError(
                    token.value.pos,
                    "unexpected '{'; only repeat, chance, until and for open blocks");
            if (token.kind == Token::Kind::Equals || token.kind == Token::Kind::Plus)
                Expected("a word or a value");
            // Whether this is a name or a plain argument shows only in the next token, so it is
            // copied out first.
            Arg arg = Take().value;
            if (Peek().kind == Token::Kind::Equals) {
                if (arg.kind != Arg::Kind::Word)
                    throw ScenarioError(arg.pos, "the name before '=' must be a word");
                Take();
                if (Peek().kind != Token::Kind::Value)
                    Expected("a value after '" + arg.text + "='");
                Arg value = Take().value;
                command.named.emplace_back(std::move(arg), std::move(value));
                continue;
            }
            command.args.push_back(std::move(arg));
        }
        // Named pairs alone make no command; at least one positional value is required.
        if (command.args.empty()) Expected("a command");
        command.source = SourceText(command);

        Statement statement;
        statement.kind = Statement::Kind::Command;
        statement.pos = command.pos;
        statement.source = command.source;
        statement.command = BindCommand(command);
        for (const auto& secret : statement.command.secrets) secrets_.push_back(secret);
        // Needs the category that binding sets, and must come before the move below empties the
        // statement.
        CheckPlace(statement, depth);
        block.push_back(std::move(statement));
    }

    // Applies the launch rules in the order of the text: at most one launch, at the top level, and
    // no setup after it. A setup line with no launch seen yet passes here; InsertLaunch looks at
    // it again if the launch has to be added.
    void CheckPlace(const Statement& statement, int depth) {
        const auto category = statement.command.category;
        if (category == Category::Launch) {
            if (launched_ || launchSeen_)
                throw ScenarioError(statement.pos,
                                    interactive_ ? "the game is already launched"
                                                 : "a second launch; a scenario launches once");
            if (depth > 0)
                throw ScenarioError(statement.pos, "launch belongs at the top, not in a block");
            launchSeen_ = true;
            return;
        }
        if (launched_ || launchSeen_) RefuseSetup(statement);
    }

    // Puts `launch first` before the first statement that needs the game.
    void InsertLaunch(Block& block) {
        // A written launch is kept where it stands; what comes before it must do without the game.
        // Scanning the top level is enough, as CheckPlace refuses a launch inside a block.
        if (launchSeen_) {
            for (const auto& statement : block) {
                if (statement.kind == Statement::Kind::Command &&
                    statement.command.category == Category::Launch)
                    return;
                if (NeedsGame(statement))
                    throw ScenarioError(statement.pos,
                                        "this needs the game, which is launched only later");
            }
            return;
        }
        // Leading store, setup and note statements stay ahead of the launch. If nothing needs the
        // game, the launch goes last, so even an empty file gets one.
        auto at = block.begin();
        while (at != block.end() && !NeedsGame(*at)) ++at;
        Statement launch;
        launch.kind = Statement::Kind::Command;
        // Borrows the position of the statement it precedes, so an error about the launch points
        // at real text; this has to be read before the insertion.
        launch.pos = at != block.end() ? at->pos : SourcePos{};
        launch.source = "launch first";
        Command command;
        command.pos = launch.pos;
        command.source = launch.source;
        // Built as if it had been typed, so that it is bound in the same way as a written launch.
        command.args.push_back({launch.pos, Arg::Kind::Word, "launch", {}});
        command.args.push_back({launch.pos, Arg::Kind::Word, "first", {}});
        launch.command = BindCommand(command);
        // Inserting can move the elements, so the iterator is replaced by the returned one, which
        // points at the launch.
        at = block.insert(at, std::move(launch));
        // During parsing no launch had been seen, so a setup line after, say, a `wait` got
        // through; it is caught here.
        for (++at; at != block.end(); ++at) RefuseSetup(*at);
    }

    // Setup lines cannot follow the launch that was put before them.
    static void RefuseSetup(const Statement& statement) {
        if (statement.kind == Statement::Kind::Command &&
            statement.command.category == Category::Setup)
            throw ScenarioError(statement.pos, "'" + statement.source +
                                                   "' sets up the launch; it must come before it");
        // Setup can hide inside a repeat or a chance, so both branches are searched at every
        // depth.
        for (const auto& inner : statement.body) RefuseSetup(inner);
        for (const auto& inner : statement.orElse) RefuseSetup(inner);
    }

    // Rebuilds the command with single spaces and strings quoted again. Positional values come
    // first, so `foo x=3 bar` becomes `foo bar x=3`. No space is added after a '=', which keeps a
    // pair together.
    static std::string SourceText(const Command& command) {
        std::string text;
        auto add = [&text](const Arg& arg) {
            if (!text.empty() && text.back() != '=') text += ' ';
            text += arg.kind == Arg::Kind::String ? "\"" + arg.text + "\"" : arg.text;
        };
        for (const auto& arg : command.args) add(arg);
        for (const auto& [key, value] : command.named) {
            add(key);
            text += '=';
            add(value);
        }
        return text;
    }

    // Not modified after construction, which keeps the references handed out by Peek and Take
    // valid.
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    // Changes only the wording of the error for a second launch.
    bool interactive_;
    // True if the game was up before this text: a launch and setup lines are then refused, and
    // ParseFile adds no launch.
    bool launched_;
    bool launchSeen_ = false;
    // Latest draw of the last `at`, in milliseconds.
    double lastAt_ = 0;
    std::vector<std::string> secrets_;
};

// Lexes line by line and closes each line with a Newline token, blank lines included. The result
// holds at least two tokens, even for empty text.
std::vector<Token> LexAll(std::string_view text, const std::string& fileName, int firstLine = 1) {
    std::vector<Token> tokens;
    int lineNumber = firstLine - 1;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        // The limit is in bytes but the reported column is in characters, so the two differ for
        // text beyond ASCII.
        if (end - from > kMaxLineBytes)
            throw ScenarioError(
                {fileName, lineNumber, 1 + Characters(text.substr(from, kMaxLineBytes))},
                "the line is longer than " + std::to_string(kMaxLineBytes) +
                    " bytes, the most a line may hold");
        auto line = LexLine(text.substr(from, end - from), fileName, lineNumber);
        tokens.insert(tokens.end(), line.begin(), line.end());
        Token newline;
        newline.kind = Token::Kind::Newline;
        // Just past the line, in characters.
        newline.value.pos = {fileName, lineNumber, 1 + Characters(text.substr(from, end - from))};
        tokens.push_back(newline);
        from = end + 1;
    }
    // The end marker: an extra newline at the last position.
    tokens.push_back(tokens.back());
    return tokens;
}

std::string TooLarge(std::size_t size) {
    return "the file holds " + std::to_string(size) + " bytes; a scenario may hold at most " +
           std::to_string(kMaxScenarioBytes);
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    // Must not be copied, or the same descriptor would be closed twice. A negative value from a
    // failed open is left alone.
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

// Reads nothing from disk: the file name serves for error positions, and its stem, such as `first`
// for `dir/first.txt`, becomes the scenario name.
Scenario ParseScenario(std::string_view text, const std::string& fileName, std::int64_t maxMillis) {
    if (text.size() > kMaxScenarioBytes)
        throw ScenarioError({fileName, 0, 0}, TooLarge(text.size()));
    Scenario scenario;
    scenario.name = std::filesystem::path(fileName).stem().string();
    Parser parser(LexAll(text, fileName), false, false);
    scenario.statements = parser.ParseFile();
    scenario.secrets = parser.Secrets();
    // Comes after ParseFile so that an added launch is counted as a step as well.
    scenario.mostMillis = CheckRunBound(scenario.statements, maxMillis).mostMillis;
    return scenario;
}

Scenario ParseScenarioFile(const std::filesystem::path& file, std::int64_t maxMillis) {
    const SourcePos whole{file.string(), 0, 0};
    // Not blocking: opening a FIFO with no writer would wait for one.
    FileDescriptor in{open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0)
        throw ScenarioError(whole, std::string("cannot read the file: ") + std::strerror(errno));
    struct stat info {};
    // Asks the open descriptor and not the path, so the checks hold for the very file that is read
    // below, even if the path is replaced meanwhile.
    if (fstat(in.fd, &info) != 0)
        throw ScenarioError(whole, std::string("cannot read the file: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw ScenarioError(whole, S_ISDIR(info.st_mode)
                                       ? "this is a folder, not a scenario file"
                                       : "this is not a regular file (a pipe or a device); "
                                         "a scenario is read from a file");
    // Refuses a large file before the buffer is allocated; the size can still change afterwards,
    // so the read has its own bound.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxScenarioBytes)
        throw ScenarioError(whole, TooLarge(static_cast<std::size_t>(info.st_size)));
    // One byte past the limit tells a file that grew while it was read.
    std::string text(kMaxScenarioBytes + 1, '\0');
    std::size_t got = 0;
    // One read may return less than asked, so it goes on until the end of the file or a full
    // buffer.
    while (got < text.size()) {
        const ssize_t n = read(in.fd, text.data() + got, text.size() - got);
        // Interrupted by a signal before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw ScenarioError(whole,
                                std::string("cannot read the file: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A full buffer is 262145 bytes, one over the limit, and ParseScenario refuses it by its size.
    text.resize(got);
    return ParseScenario(text, file.string(), maxMillis);
}

// `else` is absent because it opens no statement; it can only follow the block of a chance.
std::vector<std::string> StatementWords() {
    return {std::string(kRepeat), std::string(kChance), std::string(kUntil),
            std::string(kFor),    std::string(kWait),   std::string(kAt)};
}

// Each call makes a new parser, so `launched` is the only knowledge carried over from earlier
// lines. `secrets` may be null; otherwise new ones are appended, and what it already holds is
// kept.
Block ParseInteractiveLine(std::string_view line, bool launched, std::vector<std::string>* secrets,
                           int lineNumber) {
    Parser parser(LexAll(line, "prompt", lineNumber), true, launched);
    Block block = parser.ParseLine();
    // Called for its exceptions: too many steps, or a loop whose passes take no time. The ceiling
    // is the largest 64-bit value, as no time limit is set here.
    CheckRunBound(block, std::numeric_limits<std::int64_t>::max());
    if (secrets != nullptr)
        secrets->insert(secrets->end(), parser.Secrets().begin(), parser.Secrets().end());
    return block;
}

// Reads an option value with the scenario's own lexer, so both accept the same spelling. `90s`
// returns 90000 milliseconds; `0s`, a range such as `1s..2s` and a second token are refused.
// `what` stands in the place of the file name in errors.
double ParseDurationOption(const std::string& text, const std::string& what) {
    const SourcePos whole{what, 0, 0};
    std::vector<Token> tokens;
    try {
        tokens = LexLine(text, what, 1);
    } catch (const ScenarioError& e) {
        // Thrown again without the inner line and column, and with the option's text in front.
        throw ScenarioError(whole, "'" + text + "': " + e.Message());
    }
    if (tokens.size() != 1 || tokens[0].kind != Token::Kind::Value ||
        tokens[0].value.kind != Arg::Kind::Duration || tokens[0].value.value.Ranged() ||
        tokens[0].value.value.lo <= 0)
        throw ScenarioError(whole,
                            "takes one duration above zero, like 90s or 48h, not '" + text + "'");
    return tokens[0].value.value.lo;
}

}  // namespace store::desktop::sim

/*
 * Walks a parsed command with a cursor over its positional words and looks up its key=value
 * settings by name, in any order. A read checks the next word before moving the cursor, so a
 * mismatch is thrown as a ScenarioError at that word's position. Setting lookups record which keys
 * were asked for and which were present. Finish comes last and uses those records to reject what
 * is left over. When the words run out, some reads first tell CompletionProbe what could stand
 * there.
 */
#include "desktop/sim/ArgReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "desktop/sim/CompletionProbe.h"

namespace store::desktop::sim {
namespace {

// Strings appear in double quotes and other kinds in single quotes after their kind name, so an
// error tells a quoted text from a bare word.
std::string Found(const Arg& arg) {
    if (arg.kind == Arg::Kind::String) return "string \"" + Printable(arg.text) + "\"";
    return std::string(KindName(arg.kind)) + " '" + arg.text + "'";
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Three words give "a, b or c", two give "a or b"; an empty list gives an empty text.
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

// Both ends of a range have to be whole: 2 to 5 passes, 2 to 5.5 does not.
bool Whole(const Quantity& q) {
    return std::floor(q.lo) == q.lo && std::floor(q.hi) == q.hi;
}

// The commands hold their whole numbers (codes, ages, counts, coordinates) in an int.
constexpr double kMostWhole = std::numeric_limits<std::int32_t>::max();

// The limits are symmetric, so -2147483648 is refused although an int could hold it. Testing only
// lo below and hi above relies on lo not exceeding hi.
void CheckIntRange(const Arg& arg) {
    if (arg.value.lo < -kMostWhole || arg.value.hi > kMostWhole)
        throw ScenarioError(arg.pos, "'" + arg.text + "' is out of range; a whole number here " +
                                         "may be at most 2147483647 either way");
}

}  // namespace

void ArgReader::FailAt(const SourcePos& pos, const std::string& message) const {
    throw ScenarioError(pos, message);
}

// With a word left, the error points at that word and names it. Otherwise it points behind the
// last positional word, or at the command's own position when it has none; settings are not
// considered.
void ArgReader::Expected(const std::string& what) const {
    if (More()) FailAt(Peek().pos, "expected " + what + ", found " + Found(Peek()));
    // Just past the command's last word.
    SourcePos end = command_.pos;
    // A five-letter word at column 10 puts the error at column 15; the same text in quotes puts it
    // at column 17.
    if (!command_.args.empty()) {
        const Arg& last = command_.args.back();
        end = last.pos;
        // A string's text lost its quotes and escapes; its literal length is not known here,
        // so count its characters plus the quotes.
        end.column += Characters(last.text) + (last.kind == Arg::Kind::String ? 2 : 0);
    }
    FailAt(end, "expected " + what + " after '" + command_.source + "'");
}

// Does no bounds check: More() must be true before this is called.
const Arg& ArgReader::Peek() const {
    return command_.args[next_];
}

const Arg& ArgReader::TakeNext(const std::string& what) {
    if (!More()) Expected(what);
    return command_.args[next_++];
}

std::string ArgReader::Choice(const std::string& what,
                              std::initializer_list<std::string_view> choices) {
    return Choice(what, std::vector<std::string>(choices.begin(), choices.end()));
}

std::string ArgReader::Choice(const std::string& what, const std::vector<std::string>& choices) {
    const std::string expected = what + " (" + Join(choices) + ")";
    // Offered only when the words have run out. The probe has to hear of the choices before the
    // next line throws.
    if (!More()) CompletionProbe::Offer(choices);
    // A quoted string is refused here even when its text equals one of the choices.
    if (!More() || Peek().kind != Arg::Kind::Word) Expected(expected);
    for (const auto& choice : choices)
        if (Peek().text == choice) return command_.args[next_++].text;
    Expected(expected);
}

// The cursor moves only on a match, so after an empty result the caller can read the same word
// another way.
std::optional<std::string> ArgReader::Maybe(std::initializer_list<std::string_view> choices) {
    if (!More()) CompletionProbe::Offer(choices);
    if (!More() || Peek().kind != Arg::Kind::Word) return std::nullopt;
    for (const auto& choice : choices)
        if (Peek().text == choice) return command_.args[next_++].text;
    return std::nullopt;
}

std::string ArgReader::Text(const std::string& what) {
    if (!More()) {
        // No fixed list of choices exists for free text, so the probe gets the command's
        // positional words instead.
        std::vector<std::string> words;
        for (const auto& arg : command_.args) words.push_back(arg.text);
        CompletionProbe::OfferText(words);
    }
    if (!More() || (Peek().kind != Arg::Kind::Word && Peek().kind != Arg::Kind::String))
        Expected(what);
    return command_.args[next_++].text;
}

std::string ArgReader::KnownName(const std::string& what, const std::string& unknown,
                                 const std::vector<std::string>& known) {
    // Taken before Text moves the cursor, so that an unknown name is reported where it stands.
    // With no word left the value goes unused, because Text throws.
    const SourcePos pos = More() ? Peek().pos : command_.pos;
    const std::string name = Text(what);
    for (const auto& candidate : known) {
        if (candidate == name) return name;
        const auto dot = candidate.rfind('.');
        // A short name is compared with what follows the candidate's last dot and is returned as
        // written, not expanded to the full name. A name that has a dot itself must match in full.
        if (name.find('.') == std::string::npos && dot != std::string::npos &&
            std::string_view(candidate).substr(dot + 1) == name)
            return name;
    }
    const auto closest = ClosestName(name, known);
    FailAt(pos, unknown + " '" + Printable(name) + "'" +
                    (closest.empty() ? "; expected " + what : "; did you mean " + closest + "?"));
}

Quantity ArgReader::Duration(const std::string& what) {
    if (!More() || Peek().kind != Arg::Kind::Duration) Expected(what + " (like 2s or 500ms)");
    return command_.args[next_++].value;
}

Quantity ArgReader::Count(const std::string& what) {
    if (!More() || Peek().kind != Arg::Kind::Number || !Whole(Peek().value))
        Expected(what + " (a whole number)");
    CheckIntRange(Peek());
    return command_.args[next_++].value;
}

Quantity ArgReader::Percent(const std::string& what) {
    if (!More() || Peek().kind != Arg::Kind::Percent) Expected(what + " (like 50%)");
    // Both ends are checked, so a range from 20% to 120% fails because of its upper end.
    if (Peek().value.lo < 0 || Peek().value.hi > 100)
        FailAt(Peek().pos,
               "'" + Peek().text + "' is out of range; a percentage here is 0% to 100%");
    return command_.args[next_++].value;
}

const Arg* ArgReader::FindNamed(const std::string& key) {
    // Recorded even when the key is absent, so that Finish can list it among the settings the
    // command takes.
    keysAsked_.insert(key);
    CompletionProbe::OfferKey(key);
    const Arg* found = nullptr;
    for (const auto& [name, value] : command_.named) {
        if (name.text != key) continue;
        // The loop goes on after a match to find a repeated key; the error points at the second
        // one.
        if (found != nullptr) FailAt(name.pos, "'" + key + "' is set twice");
        found = &value;
    }
    if (found != nullptr) keysRead_.insert(key);
    return found;
}

std::optional<std::string> ArgReader::NamedText(const std::string& key) {
    const auto value = NamedTextArg(key);
    if (!value) return std::nullopt;
    return value->text;
}

std::optional<Arg> ArgReader::NamedTextArg(const std::string& key) {
    const Arg* value = FindNamed(key);
    if (value == nullptr) return std::nullopt;
    // A single number also passes as text, so a value like 5 needs no quotes; a range of numbers
    // does not pass.
    if (value->kind == Arg::Kind::Word || value->kind == Arg::Kind::String ||
        (value->kind == Arg::Kind::Number && !value->value.Ranged()))
        return *value;
    FailAt(value->pos, "expected a word or a string for '" + key + "', found " + Found(*value));
}

std::optional<Quantity> ArgReader::NamedDuration(const std::string& key) {
    const Arg* value = FindNamed(key);
    if (value == nullptr) return std::nullopt;
    if (value->kind != Arg::Kind::Duration)
        FailAt(value->pos,
               "expected a duration for '" + key + "' (like 300ms or 2s), found " + Found(*value));
    return value->value;
}

std::optional<Quantity> ArgReader::NamedCount(const std::string& key) {
    const Arg* value = FindNamed(key);
    if (value == nullptr) return std::nullopt;
    if (value->kind != Arg::Kind::Number || !Whole(value->value))
        FailAt(value->pos, "expected a whole number for '" + key + "', found " + Found(*value));
    CheckIntRange(*value);
    return value->value;
}

// Turns off the check for unknown settings in Finish. Pairs come back as parsed, without the test
// for repeated keys that FindNamed makes.
std::vector<std::pair<Arg, Arg>> ArgReader::AllNamed() {
    allNamed_ = true;
    return command_.named;
}

// Call this after every other read: a setting nobody has asked for by then counts as unknown, and
// the first such one is reported.
void ArgReader::Finish() {
    if (More()) {
        FailAt(Peek().pos, "unexpected " + Found(Peek()) + "; the command is complete before it");
    }
    if (allNamed_) return;
    for (const auto& [name, value] : command_.named) {
        if (keysRead_.contains(name.text)) continue;
        std::vector<std::string> keys(keysAsked_.begin(), keysAsked_.end());
        FailAt(name.pos, "unknown setting '" + name.text + "'" +
                             (keys.empty() ? std::string("; this command takes none")
                                           : "; expected " + Join(keys)));
    }
}

}  // namespace store::desktop::sim

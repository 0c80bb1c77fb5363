#pragma once

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {

// Reads a command's words and settings in order, with errors that say what was expected.
class ArgReader {
  public:
    explicit ArgReader(const Command& command) : command_(command) {}

    // The next word, one of `choices`.
    std::string Choice(const std::string& what, std::initializer_list<std::string_view> choices);
    std::string Choice(const std::string& what, const std::vector<std::string>& choices);
    // The next word or string, as text.
    std::string Text(const std::string& what);
    // The next word or string, one of `known` or, with no dot, the part after the dot of one
    // ("LoadAD" of "SplashADBridge.LoadAD"). Else fails: "<unknown> 'X'; did you mean Y?".
    std::string KnownName(const std::string& what, const std::string& unknown,
                          const std::vector<std::string>& known);
    Quantity Duration(const std::string& what);
    // A whole number (or a range of them).
    Quantity Count(const std::string& what);
    // A percentage from 0% to 100% (or a range within it).
    Quantity Percent(const std::string& what);
    // The next word when it is one of `choices`, without an error otherwise.
    std::optional<std::string> Maybe(std::initializer_list<std::string_view> choices);
    bool More() const { return next_ < command_.args.size(); }
    const Arg& Peek() const;

    // key=value settings; each may appear once.
    std::optional<std::string> NamedText(const std::string& key);
    // The same, with where the value stands.
    std::optional<Arg> NamedTextArg(const std::string& key);
    std::optional<Quantity> NamedDuration(const std::string& key);
    std::optional<Quantity> NamedCount(const std::string& key);
    // Every key=value pair, for commands that take free keys; marks them all read.
    std::vector<std::pair<Arg, Arg>> AllNamed();

    // Fails on words or settings left over, naming the settings this command takes.
    void Finish();

    const Command& Source() const { return command_; }

    [[noreturn]] void FailAt(const SourcePos& pos, const std::string& message) const;

  private:
    const Arg& TakeNext(const std::string& what);
    [[noreturn]] void Expected(const std::string& what) const;
    const Arg* FindNamed(const std::string& key);

    const Command& command_;
    std::size_t next_ = 0;
    std::set<std::string> keysAsked_;
    std::set<std::string> keysRead_;
    bool allNamed_ = false;
};

}  // namespace store::desktop::sim

// `expect ...`: checks of the run so far; a failed one fails the run like a broken invariant.

#include <cmath>

#include "desktop/sim/Runner.h"
#include "desktop/sim/VerbBinders.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim {

// The checks are listed a second time in the Choice call of BindExpect; a new one has to be added
// in both places.
const char* const kExpectHelp =
    "expect:   expect diamonds N | rewards N | calls METHOD N | events METHOD N\n"
    "          expect log \"text\" | no-log \"text\" | quit | running | screen NAME\n"
    "          expect pref NAME N | permission-dialogs N | permissions granted|missing\n"
    "          (N may be a range lo..hi: any count in it passes)\n";

namespace {

using Category = BoundCommand::Category;

// Rounds to whole numbers, since std::to_string on a double would print 3 as 3.000000. A range of
// 2 to 5 gives "2..5"; without a range only lo is read.
std::string Wanted(const Quantity& q) {
    auto text = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
    return q.Ranged() ? text(q.lo) + ".." + text(q.hi) : text(q.lo);
}

bool Within(std::int64_t value, const Quantity& q) {
    // Both ends belong to the range: with lo 2 and hi 5, the values 2 and 5 pass and 6 does not.
    // With equal ends this is an exact test.
    return static_cast<double>(value) >= q.lo && static_cast<double>(value) <= q.hi;
}

// "method" or "Class.method" against a store call or event.
bool Matches(const SdkCall& call, const std::string& name) {
    // Splits at the last dot, so "SplashADBridge.LoadAD" is cut at index 14 into the class and the
    // method. Without a dot the method counts in whichever class it was called.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return call.method == name;
    return call.method == name.substr(dot + 1) && ShortName(call.className) == name.substr(0, dot);
}

// The checks read the store's and the log's own lists, not the run's merged records: those
// hold the simulator's notes too, which grow with every step, so that an expect line in a
// long repeat would cost more each time round.
std::int64_t CountSdk(Record::Kind kind, const std::string& method) {
    // Walks the whole list on each check, so the count covers everything from the list's start up
    // to this moment, not just what came since the last expect line.
    std::int64_t count = 0;
    for (const auto& call :
         kind == Record::Kind::Call ? StoreSimulator::Calls() : StoreSimulator::Deliveries())
        if (Matches(call, method)) ++count;
    return count;
}

// A log line has `text`, as the outputs show the line (secrets hidden).
bool Logged(Runner& runner, const std::string& text) {
    // The search runs on the masked text, so a text that covers a secret has to be given in its
    // masked form to be found.
    for (const auto& line : runner.Stack().Log().Lines())
        if (Masked(line.text, runner.Secrets()).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// Works in two phases: the arguments are read now, while the line is bound, and the returned
// function compares them with the run's state when the step is played. Those functions capture by
// value because they may run long after the reader and the command are gone.
BoundCommand BindExpect(ArgReader& reader, const Command& command) {
    const SourcePos where = command.pos;
    const std::string source = command.source;
    const auto what = reader.Choice(
        "what to expect", {"diamonds", "rewards", "calls", "events", "log", "no-log", "quit",
                           "running", "screen", "pref", "permission-dialogs", "permissions"});
    // Leaves a note whether the check holds or not, so the report shows the passed ones too; only
    // a failed one also calls Fail. With the source "expect rewards 1" and no reward yet, the note
    // ends in "(fails: rewards 0)" and the failure says that it "does not hold: rewards 0".
    auto check = [where, source](Runner& runner, bool holds, const std::string& found) {
        runner.Note("check: " + source + (holds ? " (holds)" : " (fails: " + found + ")"));
        if (!holds) runner.Fail(where, "'" + source + "' does not hold: " + found);
    };
    if (what == "diamonds" || what == "rewards") {
        const auto wanted = reader.Count("a number of " + what);
        reader.Finish();
        return {Category::Expect, [=](Runner& runner) {
                    // Taken inside the function, so that it counts what was earned up to this step
                    // and not at binding.
                    const auto tally = runner.Tally();
                    const int value = what == "diamonds" ? tally.diamonds : tally.rewards;
                    check(runner, Within(value, wanted), what + " " + std::to_string(value));
                }};
    }
    if (what == "calls" || what == "events") {
        // Describes the argument to the reader for both kinds; only the name of a call is compared
        // with a list of known names, so a misspelt event name simply counts 0.
        const std::string like = "a store method (like LoadAD or SplashADBridge.LoadAD)";
        // Calls are known from the store's classes; events are the listeners' own methods.
        const auto method = what == "calls" ? reader.KnownName(like, "no store class has a method",
                                                               StoreSimulator::CallNames())
                                            : reader.Text(like);
        const auto wanted = reader.Count("a number of " + what);
        reader.Finish();
        const auto kind = what == "calls" ? Record::Kind::Call : Record::Kind::Event;
        return {Category::Expect, [=](Runner& runner) {
                    const std::int64_t count = CountSdk(kind, method);
                    check(runner, Within(count, wanted),
                          Counted(count, what == "calls" ? "call" : "event") + " of " + method +
                              ", expected " + Wanted(wanted));
                }};
    }
    if (what == "log" || what == "no-log") {
        const auto text = reader.Text("the log text to look for");
        reader.Finish();
        const bool wantIt = what == "log";
        return {Category::Expect, [=](Runner& runner) {
                    // One search serves both words: "log" passes when the text is found, "no-log"
                    // when it is not. The message tells what was found, so it reads right for a
                    // failure of either.
                    const bool found = Logged(runner, text);
                    check(runner, found == wantIt,
                          found ? "a log line has it" : "no log line has it");
                }};
    }
    if (what == "pref") {
        const auto name = reader.Text("a preference name");
        const auto wanted = reader.Count("the value it should have");
        reader.Finish();
        return {Category::Expect, [=](Runner& runner) {
                    // The second argument is the value for a preference that was not set, so "pref
                    // NAME 0" holds for a missing one too.
                    const int value = runner.Stack().Host().Preferences().GetInt(name, 0);
                    check(runner, Within(value, wanted), name + " is " + std::to_string(value));
                }};
    }
    if (what == "permission-dialogs") {
        const auto wanted = reader.Count("a number of dialogs");
        reader.Finish();
        return {Category::Expect, [=](Runner& runner) {
                    const auto count = runner.Stack().Host().Permissions().Requests().size();
                    check(runner, Within(static_cast<std::int64_t>(count), wanted),
                          Counted(static_cast<std::int64_t>(count), "dialog"));
                }};
    }
    if (what == "permissions") {
        const auto state = reader.Choice("the last report", {"granted", "missing"});
        reader.Finish();
        return {Category::Expect, [=](Runner& runner) {
                    // Has three states: before the first report it is empty, and then neither
                    // "granted" nor "missing" holds. The message tests for the empty state first,
                    // because reading the value of an empty optional is undefined.
                    const auto granted = runner.PermissionsGranted();
                    check(runner, granted.has_value() && *granted == (state == "granted"),
                          !granted   ? "no report yet"
                          : *granted ? "all were granted"
                                     : "some are missing");
                }};
    }
    if (what == "screen") {
        const auto name = reader.Text("a screen name");
        reader.Finish();
        return {Category::Expect, [=](Runner& runner) {
                    const auto& screen = runner.Stack().Runtime().ScreenName();
                    // An exact comparison: case counts, and a part of the name is not enough.
                    check(runner, screen == name, "the screen is " + screen);
                }};
    }
    // Only "quit" and "running" are left here, as each of the other words has returned above. They
    // are one test with opposite wishes.
    reader.Finish();
    const bool wantQuit = what == "quit";
    return {Category::Expect, [=](Runner& runner) {
                // Either sign is enough: the app asked its host to quit, or the run itself was
                // stopped.
                const bool quit = runner.Stack().Host().QuitRequested() || runner.Stopped();
                check(runner, quit == wantQuit, quit ? "the app has quit" : "the app runs");
            }};
}

}  // namespace store::desktop::sim

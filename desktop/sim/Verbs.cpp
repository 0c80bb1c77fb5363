/*
 * Turns one parsed scenario command into a BoundCommand: a category plus a closure that acts on
 * the Runner later. BindCommand reads the leading word through an ArgReader and passes that same
 * reader on to the family's binder, which takes up the remaining arguments. The binders here read
 * and check everything first and call Finish before building the closure, so a malformed command
 * fails at binding. Their closures hold copies of plain values and need neither the reader nor the
 * command afterwards.
 */
#include "desktop/sim/Verbs.h"

#include <climits>
#include <cmath>

#include "desktop/sim/ArgReader.h"
#include "desktop/sim/Runner.h"
#include "desktop/sim/VerbBinders.h"

namespace store::desktop::sim {
namespace {

using Category = BoundCommand::Category;

BoundCommand BindLaunch(ArgReader& reader) {
    // An empty consent is a meaningful value, so the flag is needed beside it: `launch first`
    // gives an empty consent with given true, while plain `launch` leaves given false and the
    // stored consent untouched.
    std::optional<int> consent;
    bool given = false;  // the stored consent was named here
    bool login = false;
    // Words may repeat and the later one wins: `launch first returning` ends with consent 1.
    while (auto word = reader.Maybe({"first", "returning", "login"})) {
        if (*word == "login") {
            login = true;
            continue;
        }
        given = true;
        if (*word == "first")
            consent.reset();
        else
            consent = 1;
    }
    // Read after the words, so it overrides them: `launch first consent=0` stores 0.
    if (auto value = reader.NamedCount("consent")) {
        consent = static_cast<int>(value->lo);
        given = true;
    }
    reader.Finish();
    return {Category::Launch, [consent, given, login](Runner& runner) {
                // The setup is written before Launch so that the launch can see it. Login is
                // switched on here but never off.
                if (given) runner.Setup().consent = consent;
                if (login) runner.Setup().login = true;
                runner.Launch();
            }};
}

BoundCommand BindPref(ArgReader& reader) {
    auto pairs = reader.AllNamed();
    if (pairs.empty())
        reader.FailAt(reader.More() ? reader.Peek().pos : SourcePos{},
                      "expected NAME=VALUE after 'pref'");
    std::map<std::string, int> prefs;
    for (const auto& [key, value] : pairs) {
        // Besides fractions and ranges, this keeps the cast below in range. The magnitude is
        // compared, so -2147483648 is refused as well.
        if (value.kind != Arg::Kind::Number || value.value.Ranged() ||
            std::floor(value.value.lo) != value.value.lo || std::fabs(value.value.lo) > INT_MAX)
            reader.FailAt(value.pos,
                          "expected a whole number for the preference '" + key.text + "'");
        // A name given twice keeps its last value.
        prefs[key.text] = static_cast<int>(value.value.lo);
    }
    reader.Finish();
    return {Category::Setup, [prefs](Runner& runner) {
                for (const auto& [key, value] : prefs) {
                    // Consent has its own field in the setup, so this key must not land among the
                    // ordinary preferences.
                    if (key == "IsAgreePrivacy")
                        runner.Setup().consent = value;
                    else
                        runner.Setup().prefs[key] = value;
                }
            }};
}

BoundCommand BindNote(ArgReader& reader) {
    const std::string text = reader.Text("the note's text");
    reader.Finish();
    return {Category::Note, [text](Runner& runner) { runner.Note("note: " + text); }};
}

}  // namespace

BoundCommand BindCommand(const Command& command) {
    ArgReader reader(command);
    const std::string family = reader.Choice(
        "a command", {"launch", "pref", "store", "player", "manager", "game", "expect", "note"});
    if (family == "launch") return BindLaunch(reader);
    if (family == "pref") return BindPref(reader);
    if (family == "store") return BindStore(reader);
    if (family == "player") return BindPlayer(reader);
    if (family == "manager") return BindManager(reader);
    if (family == "game") return BindGame(reader);
    if (family == "expect") return BindExpect(reader, command);
    // Choice admits just the listed words, so what is left here is `note`.
    return BindNote(reader);
}

std::string CommandHelp() {
    std::string help =
        "time:     at TIME [COMMAND]  |  +DURATION [COMMAND]  |  wait DURATION\n"
        "blocks:   repeat N { ... }  |  chance P% { ... } [else { ... }]\n"
        "values:   2s, 500ms, 1.5min; a range 2s..5s or 1..3 is drawn from the seed\n"
        "launch:   launch [first|returning] [login] [consent=N]  |  pref NAME=N ...\n"
        "note:     note \"text\"\n";
    help += kStoreHelp;
    help += kPlayerHelp;
    help += kManagerHelp;
    help += kGameHelp;
    help += kExpectHelp;
    return help;
}

}  // namespace store::desktop::sim

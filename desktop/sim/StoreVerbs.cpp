// `store ...`: what the simulated store answers to the calls still to come. Each kind of call
// takes the written answers in order, one each, and keeps the last one for every later call;
// `fill-rate` sets a model instead, which draws each later load's answer when the load comes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/sim/Runner.h"
#include "desktop/sim/VerbBinders.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim {

const char* const kStoreHelp =
    "store:    store login ok [user=S uid=S token=S] | login cancel | login logout [code=N]\n"
    "          store realname verified|unverified [age=N] | realname fails\n"
    "          store adinit ok | adinit fails [code=N msg=S] | adinit nullerror\n"
    "          store login ok-rate P% | realname verified-rate P% [age=N]\n"
    "          store adinit ok-rate P% [code=N msg=S]  (each later call draws; latency=D..D)\n"
    "          store exit confirm|cancel|none\n"
    "          store KIND fill [watches|ignores|clicks D|closes D|skips D ...] [play=S]\n"
    "          store KIND nofill|showfail [code=N msg=S] | KIND nullerror\n"
    "          store fail METHOD [msg=S]        (every answer takes latency=D)\n"
    "          store deliver sdk-thread|ui-thread  (the thread of the store's listener events)\n"
    "          KIND: splash banner interstitial interstitialVideo rewardVideo nativeTemplate\n";

namespace {

using Category = BoundCommand::Category;

// Each entry of Kinds() has exactly one of the two flags set. ReadPlay uses them to turn down an
// ending that the kind does not report, at the place where it is written.
struct KindInfo {
    SimAdKind kind;
    bool closes;  // reports close (all but splash)
    bool skips;   // reports skip (splash)
};

// The table is static because the ad commands capture a reference to their entry and run long
// after they are bound. An entry must therefore not be moved, and a temporary KindInfo must not be
// passed to BindAd or BindFillRate.
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        {SimAdKind::Splash, false, true},       {SimAdKind::Banner, true, false},
        {SimAdKind::Interstitial, true, false}, {SimAdKind::InterstitialVideo, true, false},
        {SimAdKind::RewardVideo, true, false},  {SimAdKind::NativeTemplate, true, false},
    };
    return kinds;
}

using Defaults = StoreSimulator::Answers;

// "a banner ad", "an interstitial ad".
std::string AnAd(const KindInfo& kind) {
    const std::string name(ScriptName(kind.kind));
    // The search finds the first vowel anywhere, so only position 0 means that the name begins
    // with one; in banner it is at 1, which gives "a banner ad".
    return std::string(name.find_first_of("aeiou") == 0 ? "an " : "a ") + name + " ad";
}

// A latency: the scenario's, else the store's default for this kind of answer.
std::int64_t Millis(Runner& runner, const std::optional<Quantity>& latency,
                    std::int64_t Defaults::*fallback) {
    // The draw happens when the command runs, not when it is bound, and is rounded to whole
    // milliseconds, so 249.6 becomes 250. The pointer to member lets each caller name its own
    // default without reading it before it is needed.
    return latency ? static_cast<std::int64_t>(std::llround(runner.Draw(*latency)))
                   : StoreSimulator::Defaults().*fallback;
}

std::int32_t Code(Runner& runner, const std::optional<Quantity>& code, std::int32_t fallback) {
    return code ? static_cast<std::int32_t>(runner.DrawInt(*code)) : fallback;
}

// The result carries no secrets; a binder that has one adds it to the returned command, as
// BindLogin does.
BoundCommand Answer(std::function<void(Runner&)> run) {
    return {Category::Store, std::move(run)};
}

// What the records call the answers a command writes: its line and text.
std::string Label(const ArgReader& reader) {
    const auto& command = reader.Source();
    return "line " + std::to_string(command.pos.line) + " '" + command.source + "'";
}

// An answer the store keeps under the command's label, so that the records tell which call
// took it and the end of the run which were never taken.
BoundCommand Labelled(const ArgReader& reader, std::function<void(Runner&)> run) {
    // The label is built while the reader is at hand and is moved into the command, which runs
    // later without it. It applies only between the two LabelAnswers calls, so run has to register
    // its answers before it returns.
    return Answer([label = Label(reader), run = std::move(run)](Runner& runner) {
        StoreSimulator::LabelAnswers(label);
        run(runner);
        StoreSimulator::LabelAnswers("");
    });
}

// A model's latency range: the scenario's, else the store's default for this kind of answer.
std::pair<std::int64_t, std::int64_t> LatencyRange(const std::optional<Quantity>& latency,
                                                   std::int64_t Defaults::*fallback) {
    // A model draws a latency for each later call, so it needs both ends of the range and not the
    // single draw that Millis makes. A range of 200 to 800 ms gives {200, 800}; with no latency
    // written both ends are the default, which leaves no spread.
    if (!latency)
        return {StoreSimulator::Defaults().*fallback, StoreSimulator::Defaults().*fallback};
    return {static_cast<std::int64_t>(std::llround(latency->lo)),
            static_cast<std::int64_t>(std::llround(latency->hi))};
}

// A model's own generator, seeded from the run's: the same seed, the same answers.
std::int64_t ModelSeed(Runner& runner) {
    // The bounds pass through double, which holds whole numbers exactly up to 2^53, so the upper
    // bound is not rounded on the way.
    return runner.DrawInt({0, static_cast<double>(std::int64_t{1} << 53)});
}

// The g format drops trailing zeros: 80 shows as 80% and 12.5 as 12.5%.
std::string Percent(double percent) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g%%", percent);
    return shown;
}

// `store login ok-rate P%`, `realname verified-rate P% [age=N]`, `adinit ok-rate P% [code=N
// msg=S]`: each later call draws the good answer with probability P, else the other.
BoundCommand BindBaseRate(ArgReader& reader, const std::string& which,
                          std::int64_t Defaults::*fallback, const std::string& shown) {
    // Arguments are read now, while the file is being bound; the lambda below copies them and
    // draws its numbers only when the command runs. Both which and fallback come from the caller
    // and have to name the same kind of call, as which selects the model and fallback its default
    // latency.
    const auto rate = reader.Percent("the share of calls answered so");
    const auto latency = reader.NamedDuration("latency");
    std::optional<Quantity> code;
    std::string msg;
    // An option is read only for the subject that has it: age for realName, code and msg for
    // adInit. Login reads neither, so its model keeps an empty msg.
    if (which == "realName") code = reader.NamedCount("age");
    if (which == "adInit") {
        code = reader.NamedCount("code");
        msg = reader.NamedText("msg").value_or("ad SDK start-up failed");
    }
    reader.Finish();
    return Labelled(reader, [=](Runner& runner) {
        StoreSimulator::BaseModel model;
        // The share is drawn once for the whole model and then stays the same for its later calls;
        // 80 becomes a rate of 0.8. The note uses the drawn value, not the range that was written.
        const double percent = runner.Draw(rate);
        model.rate = percent / 100;
        std::tie(model.latencyLoMs, model.latencyHiMs) = LatencyRange(latency, fallback);
        // This one field holds the age for realName and the error code otherwise. When nothing is
        // written it is the store's default age or 40001; login has no code to read, so it also
        // passes 40001.
        model.code =
            Code(runner, code, which == "realName" ? StoreSimulator::Defaults().age : 40001);
        model.msg = msg;
        model.seed = ModelSeed(runner);
        StoreSimulator::ModelBase(which, model);
        runner.Note("store: " + shown + " " + Percent(percent) + " of the time, drawn per call");
    });
}

BoundCommand BindLogin(ArgReader& reader) {
    const auto outcome = reader.Choice("a login outcome", {"ok", "cancel", "logout", "ok-rate"});
    // This branch comes before the latency is read because BindBaseRate reads the percentage and
    // the latency itself.
    if (outcome == "ok-rate")
        return BindBaseRate(reader, "login", &Defaults::loginLatencyMs,
                            "the login succeeds (else is cancelled)");
    const auto latency = reader.NamedDuration("latency");
    if (outcome == "ok") {
        const auto user = reader.NamedText("user");
        const auto uid = reader.NamedText("uid");
        const auto token = reader.NamedText("token");
        reader.Finish();
        BoundCommand bound = Labelled(reader, [=](Runner& runner) {
            const auto defaults = StoreSimulator::Defaults();
            const auto name = user.value_or(defaults.userName);
            const auto id = uid.value_or(defaults.uid);
            // Without a written token, the token is derived from the uid in use, so a scenario
            // that sets only uid gets the token belonging to that uid and not the one of the
            // default account.
            const auto secret = token ? *token : StoreSimulator::LoginToken(id);
            // The token is registered as a secret before the answer and the note, so that it is
            // already known as one when the login reaches the records.
            runner.AddSecret(secret);
            StoreSimulator::AnswerLogin(name, id, secret,
                                        Millis(runner, latency, &Defaults::loginLatencyMs));
            runner.Note("store: login succeeds as " + name);
        });
        // A token written in the file is hidden from the moment the file is read; the store's
        // own default token from the moment it is answered.
        if (token) bound.secrets.push_back(*token);
        return bound;
    }
    if (outcome == "cancel") {
        reader.Finish();
        return Labelled(reader, [=](Runner& runner) {
            StoreSimulator::AnswerLoginCancel(Millis(runner, latency, &Defaults::loginLatencyMs));
            runner.Note("store: the player cancels the login");
        });
    }
    const auto code = reader.NamedCount("code");
    reader.Finish();
    return Labelled(reader, [=](Runner& runner) {
        StoreSimulator::AnswerLogout(Code(runner, code, 0),
                                     Millis(runner, latency, &Defaults::loginLatencyMs));
        runner.Note("store: the account logs out");
    });
}

BoundCommand BindRealName(ArgReader& reader) {
    const auto outcome =
        reader.Choice("a real-name answer", {"verified", "unverified", "fails", "verified-rate"});
    if (outcome == "verified-rate")
        return BindBaseRate(reader, "realName", &Defaults::realNameLatencyMs,
                            "the real name is verified (else unverified)");
    const auto latency = reader.NamedDuration("latency");
    if (outcome == "fails") {
        reader.Finish();
        return Labelled(reader, [=](Runner& runner) {
            StoreSimulator::AnswerRealNameFailed(
                Millis(runner, latency, &Defaults::realNameLatencyMs));
            runner.Note("store: the real-name query fails");
        });
    }
    const auto age = reader.NamedCount("age");
    reader.Finish();
    const bool verified = outcome == "verified";
    return Labelled(reader, [=](Runner& runner) {
        // The age is sent for an unverified answer as well, and comes from the store's defaults
        // when none is written. Keeping it in a variable makes the note show the same number as
        // the answer even when age is a range.
        const auto years = Code(runner, age, StoreSimulator::Defaults().age);
        StoreSimulator::AnswerRealName(verified, years,
                                       Millis(runner, latency, &Defaults::realNameLatencyMs));
        runner.Note("store: real name " + outcome + ", age " + std::to_string(years));
    });
}

BoundCommand BindAdInit(ArgReader& reader) {
    const auto outcome =
        reader.Choice("an ad SDK start-up outcome", {"ok", "fails", "nullerror", "ok-rate"});
    if (outcome == "ok-rate")
        return BindBaseRate(reader, "adInit", &Defaults::adInitLatencyMs,
                            "the ad SDK starts (else fails)");
    const auto latency = reader.NamedDuration("latency");
    if (outcome == "ok") {
        reader.Finish();
        return Labelled(reader, [=](Runner& runner) {
            StoreSimulator::AnswerAdInitSuccess(
                Millis(runner, latency, &Defaults::adInitLatencyMs));
            runner.Note("store: the ad SDK starts");
        });
    }
    // With no error object there is nothing to carry a code or a message, so this branch reads
    // neither; both are read further down, for fails alone.
    if (outcome == "nullerror") {
        reader.Finish();
        return Labelled(reader, [=](Runner& runner) {
            StoreSimulator::AnswerAdInitNullFailure(
                Millis(runner, latency, &Defaults::adInitLatencyMs));
            runner.Note("store: the ad SDK start-up fails with no error object");
        });
    }
    const auto code = reader.NamedCount("code");
    const auto msg = reader.NamedText("msg").value_or("ad SDK start-up failed");
    reader.Finish();
    return Labelled(reader, [=](Runner& runner) {
        // Drawn once and kept, so that the answer and the note agree when code is a range; a
        // second call to Code could draw another number.
        const auto value = Code(runner, code, 40001);
        StoreSimulator::AnswerAdInitFailure(value, msg,
                                            Millis(runner, latency, &Defaults::adInitLatencyMs));
        runner.Note("store: the ad SDK start-up fails, code " + std::to_string(value));
    });
}

BoundCommand BindExit(ArgReader& reader) {
    const auto outcome = reader.Choice("an exit dialog answer", {"confirm", "cancel", "none"});
    const auto latency = reader.NamedDuration("latency");
    reader.Finish();
    return Labelled(reader, [=](Runner& runner) {
        // Only confirm and cancel draw a latency. With none the dialog gets no answer, so there is
        // nothing to delay.
        if (outcome == "confirm")
            StoreSimulator::AnswerExitConfirm(Millis(runner, latency, &Defaults::exitLatencyMs));
        else if (outcome == "cancel")
            StoreSimulator::AnswerExitCancel(Millis(runner, latency, &Defaults::exitLatencyMs));
        else
            StoreSimulator::AnswerExitNone();
        runner.Note("store: the exit dialog will be answered: " + outcome);
    });
}

// One thing the player does in a shown ad, with its time from ShowAD.
struct Behaviour {
    // The store's event name (click, close or skip), not the word written in the scenario (clicks,
    // closes or skips).
    std::string event;
    Quantity at;
};

// Draws a time for each step and joins the steps into one script. If the reward point is 30000 ms,
// closing after 40 s gives "show@0 reward@30000 close@40000", while closing at exactly 30 s earns
// no reward, as the comparison is strict. Steps stay in the order they were written and are not
// sorted by time.
std::string PlayScript(Runner& runner, const KindInfo& kind, const std::vector<Behaviour>& steps) {
    std::string play = "show@0";
    bool ended = false;
    // A negative value stands for a kind without a reward point, for which no reward step is
    // added.
    const auto rewardAt = StoreSimulator::RewardAfterMillis(kind.kind);
    for (const auto& step : steps) {
        const auto at = static_cast<std::int64_t>(std::llround(runner.Draw(step.at)));
        // An ad watched past its reward point earns it before the close.
        if (rewardAt >= 0 && step.event == "close" && at > rewardAt)
            play += " reward@" + std::to_string(rewardAt);
        play += " " + step.event + "@" + std::to_string(at);
        // A close or a skip ends the ad, so the default ending is left out. After clicks alone it
        // is still added, because a click does not end the ad.
        ended |= step.event == "close" || step.event == "skip";
    }
    // Otherwise the player watches to the end, as the store plays it by default.
    const auto ending = ended ? std::string() : StoreSimulator::WatchedToTheEnd(kind.kind);
    if (!ending.empty()) play += " " + ending;
    return play;
}

// What the player does in a shown ad, as written after `fill`: behaviours, or a play script
// (checked here, so that a wrong step fails when the file is read, not when the ad shows).
struct Play {
    std::vector<Behaviour> steps;
    bool ignores = false;
    std::optional<std::string> script;

    // ignores wins over a written script, and a script wins over the behaviours: "clicks 2s"
    // together with play=S plays S alone. A written script is used word for word and draws
    // nothing, while the behaviours draw their times anew on each call.
    std::string For(Runner& runner, const KindInfo& kind) const {
        return ignores ? "" : script ? *script : PlayScript(runner, kind, steps);
    }
};

// Walks the text by offset instead of splitting it first, because a failure has to point at the
// column of the step. The kind decides which events are accepted, and the list of them is built up
// front for the message.
void CheckPlayScript(ArgReader& reader, const Arg& play, const KindInfo& kind) {
    const auto events = StoreSimulator::PlayEvents(kind.kind);
    std::string list;
    for (const auto& event : events) list += (list.empty() ? "" : ", ") + event;
    std::size_t from = 0;
    const std::string& text = play.text;
    while (from < text.size()) {
        if (text[from] == ' ' || text[from] == '\t') {
            ++from;
            continue;
        }
        auto end = text.find_first_of(" \t", from);
        if (end == std::string::npos) end = text.size();
        const std::string step = text.substr(from, end - from);
        // If the value's opening quote is at column 20 and the text is "show@0 clse@5", the second
        // step starts at offset 7 and is reported at column 20 + 1 + 7 = 28.
        SourcePos at = play.pos;
        // Inside the quoted value: past the quote and the characters before the step.
        if (play.kind == Arg::Kind::String) at.column += 1 + Characters(text.substr(0, from));
        // The first @ splits the step. Without one, event takes the whole step and time stays
        // empty. "@5" fails on its empty event, "close@" on its empty time, and "close@-5" and
        // "close@1@2" on the digit check.
        const auto sign = step.find('@');
        const std::string event = step.substr(0, sign);
        const std::string time = sign == std::string::npos ? "" : step.substr(sign + 1);
        if (sign == std::string::npos || event.empty() || time.empty() ||
            time.find_first_not_of("0123456789") != std::string::npos)
            reader.FailAt(at, "play step '" + Printable(step) +
                                  "' is not EVENT@MS (like show@0 or close@3000)");
        if (std::find(events.begin(), events.end(), event) == events.end())
            reader.FailAt(
                at, AnAd(kind) + " does not report '" + Printable(event) + "'; expected " + list);
        from = end;
    }
}

Play ReadPlay(ArgReader& reader, const KindInfo& kind) {
    Play play;
    const std::string name(ScriptName(kind.kind));
    while (reader.More()) {
        // The position is taken before Choice consumes the word, so that the two failures below
        // point at closes or skips and not at what follows.
        const auto pos = reader.Peek().pos;
        const auto word = reader.Choice("what the player does in the shown ad",
                                        {"watches", "ignores", "clicks", "closes", "skips"});
        if (word == "watches") continue;  // the default: to the end
        if (word == "ignores") {
            play.ignores = true;
            continue;
        }
        if (word == "closes" && !kind.closes)
            reader.FailAt(pos, AnAd(kind) + " reports no close; expected skips");
        if (word == "skips" && !kind.skips)
            reader.FailAt(pos, "only a splash ad can be skipped; expected closes");
        const auto at = reader.Duration("the time after the show");
        play.steps.push_back({word == "clicks"   ? "click"
                              : word == "closes" ? "close"
                                                 : "skip",
                              at});
    }
    // The script is checked at this point, where its position in the file is still known; Play
    // keeps only the text.
    if (const auto script = reader.NamedTextArg("play")) {
        CheckPlayScript(reader, *script, kind);
        play.script = script->text;
    }
    return play;
}

// Shared by nofill and fill-rate, so that a load without an ad looks the same in both unless the
// scenario writes its own code or msg.
constexpr std::int32_t kNoFillCode = 40218;
const char* const kNoFillMessage = "no ad to fill";

// `store KIND fill-rate P%`: from now on each load draws its answer when it comes.
BoundCommand BindFillRate(ArgReader& reader, const KindInfo& kind) {
    // The percentage has to be read before ReadPlay, whose loop takes behaviour words until none
    // remain.
    const auto rate = reader.Percent("the share of loads that fill");
    const auto latency = reader.NamedDuration("latency");
    const auto code = reader.NamedCount("code");
    const auto msg = reader.NamedText("msg").value_or(kNoFillMessage);
    const Play play = ReadPlay(reader, kind);
    reader.Finish();
    const std::string name(ScriptName(kind.kind));
    return Labelled(reader, [=, &kind](Runner& runner) {
        StoreSimulator::AdModel model;
        const double percent = runner.Draw(rate);
        model.fillRate = percent / 100;
        const auto fallback = StoreSimulator::Defaults().adLatencyMs;
        model.latencyLoMs =
            latency ? static_cast<std::int64_t>(std::llround(latency->lo)) : fallback;
        model.latencyHiMs =
            latency ? static_cast<std::int64_t>(std::llround(latency->hi)) : fallback;
        // The play is settled once, when the command runs. A time range such as "closes 2s..9s"
        // gives one script that the later filled loads share, while the fill and the latency are
        // drawn per load.
        model.play = play.For(runner, kind);
        model.code = Code(runner, code, kNoFillCode);
        model.msg = msg;
        model.seed = ModelSeed(runner);
        StoreSimulator::ModelAdFill(kind.kind, model);
        runner.Note("store: " + name + " loads fill " + Percent(percent) +
                    " of the time, drawn per load");
    });
}

BoundCommand BindAd(ArgReader& reader, const KindInfo& kind) {
    const auto outcome =
        reader.Choice("an ad answer", {"fill", "nofill", "showfail", "nullerror", "fill-rate"});
    // Taken before the latency is read, as BindFillRate reads the whole argument list itself,
    // beginning with the percentage.
    if (outcome == "fill-rate") return BindFillRate(reader, kind);
    const auto latency = reader.NamedDuration("latency");
    const std::string name(ScriptName(kind.kind));
    if (outcome == "fill") {
        const Play play = ReadPlay(reader, kind);
        reader.Finish();
        return Labelled(reader, [=, &kind](Runner& runner) {
            // Built once, so that the note shows the very times the answer uses; building it again
            // would draw new ones.
            const std::string script = play.For(runner, kind);
            StoreSimulator::AnswerAdFill(kind.kind, Millis(runner, latency, &Defaults::adLatencyMs),
                                         script);
            runner.Note("store: " + name + " fills, then \"" + script + "\"");
        });
    }
    if (outcome == "nullerror") {
        reader.Finish();
        return Labelled(reader, [=, &kind](Runner& runner) {
            StoreSimulator::AnswerAdNullError(kind.kind,
                                              Millis(runner, latency, &Defaults::adLatencyMs));
            runner.Note("store: " + name + " fails with no error object");
        });
    }
    const auto code = reader.NamedCount("code");
    const auto msg =
        reader.NamedText("msg").value_or(outcome == "nofill" ? kNoFillMessage : "show failed");
    reader.Finish();
    const bool noFill = outcome == "nofill";
    return Labelled(reader, [=, &kind](Runner& runner) {
        // nofill falls back to the shared no-fill code, showfail to 40211, just as the messages
        // above differ. The code is drawn before the branch, so both answers and the note use one
        // value.
        const auto value = Code(runner, code, noFill ? kNoFillCode : 40211);
        if (noFill)
            StoreSimulator::AnswerAdNoFill(kind.kind, value, msg,
                                           Millis(runner, latency, &Defaults::adLatencyMs));
        else
            StoreSimulator::AnswerAdShowFailure(
                kind.kind, Millis(runner, latency, &Defaults::adLatencyMs), value, msg);
        runner.Note("store: " + name + (noFill ? " has no fill" : " fills but fails to show") +
                    ", code " + std::to_string(value));
    });
}

BoundCommand BindDeliver(ArgReader& reader) {
    const auto thread = reader.Choice("the delivery thread", {"sdk-thread", "ui-thread"});
    reader.Finish();
    // This switches a mode and leaves no answer waiting to be taken, so the command needs no
    // label.
    return Answer([=](Runner& runner) {
        StoreSimulator::DeliverOnUiThread(thread == "ui-thread");
        runner.Note("store: listener events from now on arrive on the " +
                    std::string(thread == "ui-thread" ? "Android UI thread" : "SDK thread"));
    });
}

BoundCommand BindFail(ArgReader& reader) {
    // The store fails a call by its method's name, in whichever class it is.
    std::vector<std::string> methods;
    // The class part is cut off at the last dot. A name with no dot stays whole, since npos + 1
    // wraps to 0. A method found in several classes is listed once, at its first place, so the
    // names offered hold no duplicates.
    for (const auto& name : StoreSimulator::CallNames()) {
        const auto method = name.substr(name.rfind('.') + 1);
        if (std::find(methods.begin(), methods.end(), method) == methods.end())
            methods.push_back(method);
    }
    const auto method = reader.KnownName("a store SDK method (like LoadAD or InitADSDK)",
                                         "the store has no method", methods);
    const auto msg = reader.NamedText("msg").value_or("simulated SDK failure");
    reader.Finish();
    // A failure is set by method name and not queued among the labelled answers, so this uses
    // Answer directly. It covers one call, the next one to that method.
    return Answer([=](Runner& runner) {
        StoreSimulator::FailNextCall(method, msg);
        runner.Note("store: the next " + method + " call throws");
    });
}

}  // namespace

// Reads the subject and passes the same reader on, so each binder continues with the word after
// it. A subject needs both an entry in this list and a branch below; ad kinds get both from
// Kinds(), so a new row there is enough for the kind to be accepted here.
BoundCommand BindStore(ArgReader& reader) {
    std::vector<std::string> subjects = {"login", "realname", "adinit", "exit", "fail", "deliver"};
    for (const auto& kind : Kinds()) subjects.emplace_back(ScriptName(kind.kind));
    const auto subject = reader.Choice("what the store answers", subjects);
    if (subject == "login") return BindLogin(reader);
    if (subject == "realname") return BindRealName(reader);
    if (subject == "adinit") return BindAdInit(reader);
    if (subject == "exit") return BindExit(reader);
    if (subject == "fail") return BindFail(reader);
    if (subject == "deliver") return BindDeliver(reader);
    // The loop variable refers to the static table's own entry, which the bound command goes on
    // using after this method returns; a copy would leave it dangling.
    for (const auto& kind : Kinds())
        if (subject == ScriptName(kind.kind)) return BindAd(reader, kind);
    reader.Finish();
    return {};
}

}  // namespace store::desktop::sim

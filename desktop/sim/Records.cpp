/*
 * Merges what several sources saw of one run into a single ordered list. CollectRecords starts
 * with the simulator's own records, adds the store's calls, events and taken answers, the log
 * lines and the UI-thread failures, and hides the secrets in them. SortByOrder then orders the
 * list by its stamps, and AddDecisions walks it last, because it remembers each unit's latest load
 * as it goes and puts an explanation right behind its cause. Hiding comes before the decisions,
 * since these are built from the records' texts and arguments and are not masked again.
 */
#include "desktop/sim/Records.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "desktop/host/DesktopStack.h"
#include "desktop/runtime/VirtualClock.h"
#include "desktop/sim/RecordOrder.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"

namespace store::desktop::sim {
namespace {

// The UI-thread failures the activity stand-in kept, with their stamps.
std::vector<Record> UiFailures() {
    const JClassRef recorder("com.storelayer.desktop.AndroidRecorder");
    std::vector<Record> records;
    const auto count = recorder.CallStatic<std::int32_t>("uncaughtCount");
    for (std::int32_t i = 0; i < count; ++i) {
        Record record;
        record.kind = Record::Kind::Crash;
        record.order =
            static_cast<std::uint64_t>(recorder.CallStatic<std::int64_t>("uncaughtOrder", {i}));
        record.millis = recorder.CallStatic<std::int64_t>("uncaughtMillis", {i});
        const std::string text =
            recorder.CallStatic<std::optional<std::string>>("uncaught", {i}).value_or("");
        // What stands before the first ": " is taken as the thread: "worker: boom: x" gives the
        // thread "worker" and the message "boom: x". Without a separator the whole text is the
        // message and the thread is "android-ui", which also decides its rank in the sort.
        const auto colon = text.find(": ");
        record.thread = colon == std::string::npos ? "android-ui" : text.substr(0, colon);
        record.text = "uncaught on the UI thread (a phone would crash): " +
                      (colon == std::string::npos ? text : text.substr(colon + 2));
        records.push_back(std::move(record));
    }
    return records;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The ad a listener interface reports on, in the words of the scenario files.
std::string AdOfListener(const std::string& listener) {
    static const std::pair<const char*, const char*> kAds[] = {
        {"UnifiedVivoSplashAdListener", "splash"},
        {"UnifiedVivoBannerAdListener", "banner"},
        {"UnifiedVivoInterstitialAdListener", "interstitial"},
        {"UnifiedVivoRewardVideoAdListener", "rewarded video"},
        {"UnifiedVivoNativeExpressAdListener", "native template"}};
    const auto name = ShortName(listener);
    for (const auto& [type, ad] : kAds)
        if (name == type) return ad;
    // An interface the table does not have keeps its own short name, so its failure is still
    // reported.
    return name;
}

// "code 40218, no fill" of the rendered "VivoAdError(code=40218, msg=no fill)".
std::string FailureText(const std::string& error) {
    const std::string open = "VivoAdError(code=", separator = ", msg=";
    // The first separator splits, so a message that itself holds ", msg=" stays whole. Text of any
    // other form is passed on unchanged, except "null".
    const auto split = error.find(separator);
    if (!error.starts_with(open) || split == std::string::npos || !error.ends_with(")"))
        return error == "null" ? "no error object" : error;
    // For "VivoAdError(code=40218, msg=no fill)", 36 characters long, the opening takes 17 and the
    // split is at 22, so the code is 5 characters. The message starts at 28 and has 36 - 22 - 6 -
    // 1 = 7; the last 1 is the closing bracket.
    return "code " + error.substr(open.size(), split - open.size()) + ", " +
           error.substr(split + separator.size(), error.size() - split - separator.size() - 1);
}

// The unit a throttle line names, and its bridge class, in the layer's own words.
struct ThrottledUnit {
    const char* logName;
    const char* bridge;
    const char* ad;
};
// The bridge must equal the short class name under which DecisionOf stores a LoadAD, or the last
// load is not found. A throttle line that names none of these units gives no decision.
constexpr ThrottledUnit kThrottled[] = {
    {"InterstitialVideoAD", "InterstitialVideoADShowBridge", "interstitial video"},
    {"RewardVideoAD", "RewardVideoADShowBridge", "rewarded video"},
    {"BannerAD", "BannerADShowBridge", "banner"}};

std::string SecondsText(std::int64_t millis) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(millis) / 1000.0);
    return text;
}

// The decision a record shows, or none.
std::optional<std::string> DecisionOf(const Record& record,
                                      std::map<std::string, std::int64_t>& lastLoad) {
    const auto& method = record.sdk.method;
    if (record.kind == Record::Kind::Call) {
        // A call is remembered here even though it yields no decision. The records must therefore
        // arrive in run order, or a refusal would be measured against the wrong load.
        if (method == "LoadAD") lastLoad[ShortName(record.sdk.className)] = record.millis;
        if (method == "InitBaseSDK") return "login state: asking the player to log in";
        return std::nullopt;
    }
    if (record.kind == Record::Kind::Event) {
        const auto& args = record.sdk.args;
        // A failure event without arguments is read as "null" and reported as "no error object".
        if (method == "onAdFailed")
            return AdOfListener(record.sdk.className) +
                   " failed: " + FailureText(args.empty() ? "null" : args[0]);
        if (method == "onVivoAccountLogin")
            return "login state: logged in as " + (args.empty() ? "?" : args[0]) +
                   (args.size() > 1 ? " (uid " + args[1] + ")" : "");
        if (method == "onVivoAccountLoginCancel")
            return "login state: not logged in (the player cancelled the login)";
        if (method == "onVivoAccountLogout")
            return "login state: logged out (code " + (args.empty() ? "?" : args[0]) + ")";
        return std::nullopt;
    }
    // Refusals are recognised by the layer's own log wording, so this text has to change together
    // with that message.
    if (record.kind == Record::Kind::Log && Contains(record.text, "正在加载中，无需重复加载")) {
        for (const auto& unit : kThrottled) {
            if (!Contains(record.text, unit.logName)) continue;
            // A load at 12000 ms and a refusal at 14500 ms give "its last load was 2.5s ago". With
            // no load recorded for the bridge there is nothing to subtract, and the text says only
            // that the window is open.
            const auto last = lastLoad.find(unit.bridge);
            return std::string(unit.ad) + " refused (throttled): " +
                   (last == lastLoad.end()
                        ? std::string("the unit's fetch window is still open")
                        : "its last load was " + SecondsText(record.millis - last->second) +
                              " ago, inside the unit's fetch window");
        }
    }
    return std::nullopt;
}

}  // namespace

// Rebuilds the list instead of inserting into it, which keeps the walk simple. It starts without
// any known load, so it needs the whole run at once, and a second pass over the same list would
// add each decision again.
void AddDecisions(std::vector<Record>& records) {
    std::map<std::string, std::int64_t> lastLoad;  // bridge class -> its latest LoadAD
    std::vector<Record> out;
    out.reserve(records.size());
    for (auto& record : records) {
        auto decision = DecisionOf(record, lastLoad);
        // The decision is worked out before this move empties the record; from here on its stamp
        // is read from the back of the new list.
        out.push_back(std::move(record));
        if (!decision) continue;
        Record made;
        made.kind = Record::Kind::Decision;
        // With the same stamp and thread as its cause, a decision stays behind it in a later
        // stable sort.
        made.order = out.back().order;
        made.millis = out.back().millis;
        made.thread = out.back().thread;
        made.text = std::move(*decision);
        out.push_back(std::move(made));
    }
    records = std::move(out);
}

const char* KindName(Record::Kind kind) {
    switch (kind) {
        case Record::Kind::Call:
            return "call";
        case Record::Kind::Event:
            return "event";
        case Record::Kind::Log:
            return "log";
        case Record::Kind::Crash:
            return "crash";
        case Record::Kind::Step:
            return "step";
        case Record::Kind::Reward:
            return "reward";
        case Record::Kind::Consent:
            return "consent";
        case Record::Kind::Decision:
            return "decision";
    }
    // Reached only by a value outside the enum. The switch has no default, so that a compiler can
    // warn when a new kind lacks a name.
    return "?";
}

int ThreadRank(const std::string& thread) {
    return thread == "android-ui" ? 1 : 0;
}

// Within one epoch a UI-thread record with sequence 5 comes after a main-thread record with
// sequence 9; the next epoch's records follow both. Records with equal keys keep the order in
// which they were collected.
void SortByOrder(std::vector<Record>& records) {
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::make_tuple(OrderEpoch(a.order), ThreadRank(a.thread), OrderSequence(a.order)) <
               std::make_tuple(OrderEpoch(b.order), ThreadRank(b.thread), OrderSequence(b.order));
    });
}

std::string ShortName(const std::string& className) {
    // Without a dot rfind returns npos, and npos + 1 wraps to 0, so the whole name is returned.
    return className.substr(className.rfind('.') + 1);
}

std::string DescribeSdk(const SdkCall& call) {
    std::string what = ShortName(call.className);
    if (!call.target.empty() && call.target.find('#') != std::string::npos) {
        // Several bridge objects of one class: name which one.
        const auto number = call.target.substr(call.target.find('#'));
        // The first object goes without a number: a target ending in "#1" gives
        // "Class.method(...)", one ending in "#2" gives "Class#2.method(...)".
        if (number != "#1") what += number;
    }
    what += "." + call.method + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) what += ", ";
        what += call.args[i];
    }
    return what + ")";
}

bool HideSecrets(std::string& text, const std::vector<std::string>& secrets) {
    bool found = false;
    for (const auto& secret : secrets) {
        // An empty secret matches at every position, so the loop below would insert the mark
        // without end.
        if (secret.empty()) continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "<token>");
            // 7 is the length of "<token>". Searching on behind the mark keeps a secret that is
            // part of it, such as "token", from matching again forever.
            at += 7;
            found = true;
        }
    }
    return found;
}

std::string Masked(std::string text, const std::vector<std::string>& secrets) {
    HideSecrets(text, secrets);
    return text;
}

std::vector<Record> CollectRecords(DesktopStack& stack, std::vector<Record> own,
                                   const std::vector<std::string>& secrets) {
    // The simulator's own records go first, so they stay ahead of others with an equal sort key.
    std::vector<Record> records = std::move(own);
    auto addSdk = [&](const SdkCall& call, Record::Kind kind) {
        Record record;
        record.kind = kind;
        record.order = call.order;
        record.millis = call.time;
        record.thread = call.thread;
        record.sdk = call;
        // The login event hands the token to the game; that is no leak, but it is never shown.
        if (call.method == "onVivoAccountLogin" && record.sdk.args.size() > 2)
            record.sdk.args[2] = "<token>";
        // The login token was replaced just above, so it does not count as a leak here. The |=
        // keeps a hit from an earlier argument.
        for (auto& arg : record.sdk.args) record.leaked |= HideSecrets(arg, secrets);
        // Built from the masked copy, not from `call`, whose arguments are still in the clear.
        record.text = DescribeSdk(record.sdk);
        records.push_back(std::move(record));
    };
    for (const auto& call : StoreSimulator::Calls()) addSdk(call, Record::Kind::Call);
    for (const auto& event : StoreSimulator::Deliveries()) addSdk(event, Record::Kind::Event);
    // When a call takes a written answer, and which call: the store's own note of it.
    for (const auto& take : StoreSimulator::AnswersTaken()) {
        Record record;
        record.kind = Record::Kind::Step;
        record.order = take.order;
        record.millis = take.time;
        record.thread = take.thread;
        record.text = "store: " + take.method + " takes the answer of " +
                      (take.args.empty() ? std::string() : take.args.front());
        records.push_back(std::move(record));
    }
    for (const auto& line : stack.Log().Lines()) {
        Record record;
        record.kind = Record::Kind::Log;
        record.order = line.order;
        // Log lines carry clock ticks; this brings them to the virtual milliseconds of the other
        // records.
        record.millis = StoreSimulator::VirtualMillis(line.ticks);
        record.thread = line.thread;
        record.level = line.level;
        record.text = line.text;
        records.push_back(std::move(record));
    }
    for (auto& failure : UiFailures()) records.push_back(std::move(failure));
    for (auto& record : records) {
        // Calls and events were already masked argument by argument. Of the rest all are masked,
        // but only log lines and crashes can be marked as leaked.
        if (record.kind == Record::Kind::Call || record.kind == Record::Kind::Event) continue;
        const bool found = HideSecrets(record.text, secrets);
        if (record.kind == Record::Kind::Log || record.kind == Record::Kind::Crash)
            record.leaked |= found;
    }
    SortByOrder(records);
    // After the sort: a decision shares its record's stamp and follows it.
    AddDecisions(records);
    return records;
}

}  // namespace store::desktop::sim

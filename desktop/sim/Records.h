#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/storesim/SdkCall.h"
#include "storelayer/platform/Log.h"

namespace store::desktop {
class DesktopStack;
}

namespace store::desktop::sim {

// One thing that happened in a run, from any source, in the run's one order.
struct Record {
    enum class Kind {
        Call,     // the store SDK received a call
        Event,    // the store SDK delivered a listener event
        Log,      // a log line
        Crash,    // a failure escaped an action on the Android UI thread
        Step,     // the simulator did something of the scenario (a tap, a store answer, ...)
        Reward,   // the game granted a reward
        Consent,  // the player's consent became known (found stored, or given)
        // Why something did or did not happen: a refusal with its timer, a request the game
        // chose not to make, a failure's code and message, a change of the login state.
        Decision,
    };
    Kind kind = Kind::Step;
    std::uint64_t order = 0;  // RecordOrder stamp
    std::int64_t millis = 0;  // virtual time
    std::string thread;
    std::string text;  // what the timeline shows; the auth token is already hidden
    // Store calls and events: the call as recorded, arguments already hidden where secret.
    SdkCall sdk;
    LogLevel level = LogLevel::Info;  // log lines
    // A secret was in what the layer wrote or handed to the store (and is hidden now). The
    // simulator's own records quote the scenario, which may name the token; they are hidden
    // the same way, but the layer did not leak it.
    bool leaked = false;
};

const char* KindName(Record::Kind kind);

// The threads' order inside one epoch of the record order: the UI thread runs only what the
// driving thread (main or an SDK thread) posted to it, so it comes second.
int ThreadRank(const std::string& thread);

// Sorts by epoch, thread rank and sequence (see RecordOrder.java).
void SortByOrder(std::vector<Record>& records);

// The store's calls and events, the log and the UI-thread failures of the stack, plus the
// simulator's own records, in the run's order. Each text in `secrets` is replaced by
// "<token>" in every text and argument; the login event's token argument always is.
std::vector<Record> CollectRecords(DesktopStack& stack, std::vector<Record> own,
                                   const std::vector<std::string>& secrets);

// Adds, after the records they explain, the decisions that the store's events and the
// layer's log lines show: throttled requests (with the time since the unit's last load), ad
// failures with their code and message, and the login state as its events change it.
void AddDecisions(std::vector<Record>& records);

// The class name without its package: "SplashADBridge" of "com.my.vivos.sdk.bridge.SplashADBridge".
std::string ShortName(const std::string& className);

// "Class.method(args)" of a store record.
std::string DescribeSdk(const SdkCall& call);

// Replaces every occurrence of each secret in `text`; true when one was found.
bool HideSecrets(std::string& text, const std::vector<std::string>& secrets);
// The text with every secret hidden: what each output writes.
std::string Masked(std::string text, const std::vector<std::string>& secrets);

}  // namespace store::desktop::sim

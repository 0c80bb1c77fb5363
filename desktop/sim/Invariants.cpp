/*
 * Replays the ordered records of one run in a single pass and judges each against what came before
 * it, so the order of the records decides the outcome. The pass carries the consent flag, the
 * verifications not yet rewarded and the open loads per object, and a broken rule adds a violation
 * to its result. What only the end of the run can tell is taken from RunEnd after the pass. A
 * result with no violations holds, and AllHeld turns the list into one verdict.
 */
#include "desktop/sim/Invariants.h"

#include <map>

namespace store::desktop::sim {
namespace {

InvariantResult Make(const char* name, const char* description) {
    InvariantResult result;
    result.name = name;
    result.description = description;
    return result;
}

}  // namespace

std::vector<InvariantResult> CheckInvariants(const std::vector<Record>& timeline,
                                             const RunEnd& end) {
    // Stays empty when the end brings no consent records, and the timeline is then read in place
    // without a copy. Otherwise the appended records must be sorted in, or a consent at the tail
    // would come after the calls it allows.
    std::vector<Record> merged;
    if (!end.consentGiven.empty()) {
        merged = timeline;
        merged.insert(merged.end(), end.consentGiven.begin(), end.consentGiven.end());
        SortByOrder(merged);
    }
    const std::vector<Record>& records = merged.empty() ? timeline : merged;

    auto consent = Make("consent-before-sdk", "no store SDK call before consent");
    auto verified = Make("reward-verified", "no reward without a verification");
    auto once = Make("reward-once", "no reward twice for one verification");
    auto showLoad = Make("show-after-load", "no show without a load that a request asked for");
    auto mainThread = Make("handlers-on-main", "no game handler off the main thread");
    auto token = Make("token-hidden", "the auth token in no output");
    auto uiThread = Make("ui-thread-clean", "no exception escapes on the Android UI thread");
    auto listeners = Make("listeners-clean", "no listener throws back into the store SDK");
    auto exitQuits = Make("exit-quits", "a confirmed exit quits the app");
    auto expectations = Make("expectations", "every expect line of the scenario holds");
    auto steps = Make("steps-possible", "every step of the scenario could be done");

    bool consentGiven = false;
    // One verification pays for one reward. With one verification and two rewards, credits goes 1,
    // 0, and the second reward finds 0 credits but 1 verification, so it breaks reward-once; with
    // no verification at all it breaks reward-verified instead.
    int credits = 0;                       // verifications not yet matched by a reward
    int verifications = 0;                 // so far
    std::map<std::string, int> loadsOpen;  // bridge object -> loads not yet shown
    bool exitConfirmed = false;
    std::int64_t lastVerification = -1;

    for (const auto& record : records) {
        if (record.kind == Record::Kind::Consent) consentGiven = true;
        // Checked outside the switch so that it covers records of every kind.
        if (record.leaked)
            token.violations.push_back({record.millis, std::string("in a ") +
                                                           KindName(record.kind) + " of " +
                                                           record.thread + ": " + record.text});
        switch (record.kind) {
            case Record::Kind::Call: {
                if (!consentGiven) consent.violations.push_back({record.millis, record.text});
                const auto& method = record.sdk.method;
                if (method == "LoadAD") ++loadsOpen[record.sdk.target];
                // Drops all open loads of the object, so a show after this needs a new load.
                if (method == "DestroyAD") loadsOpen[record.sdk.target] = 0;
                if (method == "ShowAD") {
                    int& open = loadsOpen[record.sdk.target];
                    // A show without a load leaves the count at 0 rather than below it, so the
                    // next load still allows one show.
                    if (open <= 0)
                        showLoad.violations.push_back(
                            {record.millis, record.sdk.target + ".ShowAD() with no load to show"});
                    else
                        --open;
                }
                break;
            }
            case Record::Kind::Event:
                if (record.sdk.method == "onRewardVerify") {
                    ++credits;
                    ++verifications;
                    lastVerification = record.millis;
                }
                if (record.sdk.method == "onExitConfirm") exitConfirmed = true;
                break;
            case Record::Kind::Reward:
                // Independent of the credit check below: one reward can break both rules.
                if (record.thread != "main")
                    mainThread.violations.push_back(
                        {record.millis, "the reward action ran on " + record.thread});
                if (credits > 0) {
                    --credits;
                } else if (verifications > 0) {
                    once.violations.push_back(
                        {record.millis, "a second reward for the verification at " +
                                            std::to_string(lastVerification) + " ms"});
                } else {
                    verified.violations.push_back(
                        {record.millis, "a reward with no verification before it"});
                }
                break;
            case Record::Kind::Crash:
                uiThread.violations.push_back({record.millis, record.text});
                break;
            default:
                break;
        }
    }
    // Judged only after the last record, since the quit need not come right at the confirmation;
    // -1 because no single moment is at fault.
    if (exitConfirmed && !end.quit)
        exitQuits.violations.push_back({-1, "the exit was confirmed and the app still runs"});
    for (const auto& failure : end.listenerFailures) listeners.violations.push_back({-1, failure});
    // A failure marked as a step counts against steps-possible, any other against expectations.
    for (const auto& failure : end.expectations)
        (failure.step ? steps : expectations)
            .violations.push_back({failure.millis, failure.where + ": " + failure.message});

    // The results are copied into the list here, so every violation must be added before this
    // point.
    return {consent,  verified,  once,      showLoad,     mainThread, token,
            uiThread, listeners, exitQuits, expectations, steps};
}

// True for an empty list.
bool AllHeld(const std::vector<InvariantResult>& results) {
    for (const auto& result : results)
        if (!result.Held()) return false;
    return true;
}

}  // namespace store::desktop::sim

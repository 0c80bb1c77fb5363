#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/storesim/SdkCall.h"

namespace store::desktop {

// The ad kinds as the simulator's scripts name them.
enum class SimAdKind {
    Splash,
    Banner,
    Interstitial,
    InterstitialVideo,
    RewardVideo,
    NativeTemplate
};
std::string_view ScriptName(SimAdKind kind);

// Native controls of the simulated store SDK (Java class
// "com.storelayer.storesim.StoreSimulator"), reached through the Java bridge. Every function
// needs a running JVM with the simulator's jar on its class path.
//
// Each kind of call takes its scripted answers in order, one each, and keeps the last for later
// calls (or draws from a model, once one is set);
// before anything is scripted it has a default (Defaults()): the login succeeds, the real name
// is verified, the exit confirmed, the ad SDK started, every ad filled and played to the end.
// Latencies are virtual milliseconds from the call.
class StoreSimulator {
  public:
    static constexpr std::string_view kJavaClass = "com.storelayer.storesim.StoreSimulator";
    static constexpr std::string_view kSdkThread = "vivo-sdk";
    // The error code of a ShowAD that finds no ready ad.
    static constexpr std::int32_t kAdNotReadyCode = 40210;

    // What the store answers before anything is scripted, and what a scripted answer leaves
    // out, as the Java simulator declares them (they are written there only).
    struct Answers {
        std::int64_t loginLatencyMs = 0;  // login, its cancel and a logout
        std::string userName;
        std::string uid;
        std::string token;  // LoginToken(uid)
        std::int64_t realNameLatencyMs = 0;
        std::int32_t age = 0;  // of a verified real name
        std::int64_t exitLatencyMs = 0;
        std::int64_t adInitLatencyMs = 0;
        std::int64_t adLatencyMs = 0;  // a load's fill or failure
    };
    static Answers Defaults();
    // The auth token of a login whose answer names none.
    static std::string LoginToken(const std::string& uid);
    // What a player who watches a shown ad of `kind` to its end does after the show:
    // "event@ms ..." from ShowAD, "" when it never ends on its own (the default play is
    // "show@0" followed by it).
    static std::string WatchedToTheEnd(SimAdKind kind);
    // When such a player earns the ad's reward, after ShowAD; -1 for a kind with no reward.
    static std::int64_t RewardAfterMillis(SimAdKind kind);

    // Every call the simulated store records, as "Class.method" (short class names); needs no
    // JVM, so that a scenario is checked before anything runs. Kept with the Java classes.
    static const std::vector<std::string>& CallNames();
    // The events a player's play script may hold for a shown ad of `kind` (its listener's
    // events other than a load's outcome).
    static std::vector<std::string> PlayEvents(SimAdKind kind);

    // Defaults again; virtual time 0; nothing due or recorded; delivery on the SDK thread.
    static void Reset();

    static void AnswerLogin(const std::string& userName, const std::string& uid,
                            const std::string& authToken, std::int64_t latencyMs);
    static void AnswerLoginCancel(std::int64_t latencyMs);
    static void AnswerLogout(std::int32_t code, std::int64_t latencyMs);
    static void AnswerRealName(bool isRealName, std::int32_t age, std::int64_t latencyMs);
    static void AnswerRealNameFailed(std::int64_t latencyMs);
    static void AnswerExitConfirm(std::int64_t latencyMs);
    static void AnswerExitCancel(std::int64_t latencyMs);
    static void AnswerExitNone();
    static void AnswerAdInitSuccess(std::int64_t latencyMs);
    static void AnswerAdInitFailure(std::int32_t code, const std::string& msg,
                                    std::int64_t latencyMs);
    static void AnswerAdInitNullFailure(std::int64_t latencyMs);
    // `play`: "event@ms ..." counted from ShowAD; events show, click, close, and skip and
    // timeover (splash) or reward (rewarded video). "" is a player who never sees the ad.
    static void AnswerAdFill(SimAdKind kind, std::int64_t latencyMs, const std::string& play);
    static void AnswerAdShowFailure(SimAdKind kind, std::int64_t latencyMs, std::int32_t code,
                                    const std::string& msg);
    static void AnswerAdNoFill(SimAdKind kind, std::int32_t code, const std::string& msg,
                               std::int64_t latencyMs);
    static void AnswerAdNullError(SimAdKind kind, std::int64_t latencyMs);
    // A store that draws each load's answer when the load comes (see ModelAdFill).
    struct AdModel {
        double fillRate = 1;  // 0..1
        std::int64_t latencyLoMs = 0;
        std::int64_t latencyHiMs = 0;
        std::string play;       // of a fill, as AnswerAdFill's
        std::int32_t code = 0;  // of a no-fill
        std::string msg;
        std::int64_t seed = 0;  // of the model's own generator
    };
    // From now on each load of `kind` that finds no written answer queued draws one from
    // `model`; written answers still go first, one call each.
    static void ModelAdFill(SimAdKind kind, const AdModel& model);
    // The same for the base SDK's answers: each later call of `which` ("login", "realName",
    // "adInit") draws the good answer (a default login; verified with `code` as the age; a
    // start-up) with probability `rate`, else the other (a cancel; unverified; a failure
    // with `code`/`msg`), after a latency from the range, from its own generator.
    struct BaseModel {
        double rate = 1;  // 0..1
        std::int64_t latencyLoMs = 0;
        std::int64_t latencyHiMs = 0;
        std::int32_t code = 0;
        std::string msg;
        std::int64_t seed = 0;
    };
    static void ModelBase(std::string_view which, const BaseModel& model);
    // The label of the answers scripted from now on: the records name it when a call takes one.
    static void LabelAnswers(const std::string& label);
    // The labelled answers taken so far: method is the call ("InitBaseSDK", "interstitial
    // LoadAD"), args[0] the label.
    static std::vector<SdkCall> AnswersTaken();
    // The labels of the answers written and never taken.
    static std::vector<std::string> UnusedAnswers();
    // The next call of `method` (any class) is recorded and then throws an
    // IllegalStateException with `message`, as a failing SDK would.
    static void FailNextCall(const std::string& method, const std::string& message);

    // Listener events from now on arrive on the Android UI thread ("android-ui", true) or on
    // the SDK thread ("vivo-sdk", false: the default, again after Reset). A real SDK does both.
    static void DeliverOnUiThread(bool uiThread);

    // Delivers every event due by `virtualMillis` on the delivery thread, in deadline order,
    // and returns when they and the UI-thread work they caused are done. Not on the UI thread.
    static void AdvanceTo(std::int64_t virtualMillis);
    // Waits until the UI thread is idle.
    static void AwaitIdle();
    static std::int64_t Now();
    static std::int32_t PendingCount();
    // Deadline of the earliest undelivered event, or -1.
    static std::int64_t NextDeadline();

    static std::vector<SdkCall> Calls();
    static std::vector<SdkCall> Deliveries();
    // The deliveries from index `first` on: what a watcher has not seen yet.
    static std::vector<SdkCall> DeliveriesFrom(std::int32_t first);
    // Exceptions listener methods threw back at the SDK, as "method: exception".
    static std::vector<std::string> ListenerFailures();
    // Every record, one line each.
    static std::string Describe();

    // The simulator's time for a clock reading: milliseconds since the desktop clock's start.
    static std::int64_t VirtualMillis(std::int64_t utcTicks);
    // A frame hook for the desktop runtime: advances the simulator to the frame's new time.
    static std::function<void(std::int64_t utcTicks)> FrameHook();
};

}  // namespace store::desktop

/*
 * Drives the Java store simulator from native code: scripted answers go in as static Java calls,
 * and records of what happened come back as SdkCall values or texts. The simulator's state lives
 * on the Java side, so the functions here keep only cached lookups. Lists are read by asking for a
 * count and then for each item by index. The frame hook at the end joins this to the frame loop:
 * it compares a few longs shared with Java and makes the costly AdvanceTo call only when a frame
 * may have work to do.
 */
#include "desktop/storesim/StoreSimulator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "desktop/runtime/VirtualClock.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/PreparedCall.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store::desktop {
namespace {

JClassRef Simulator() {
    return JClassRef(StoreSimulator::kJavaClass);
}

void Call(std::string_view method, JArgView args) {
    Simulator().CallStatic<void>(method, args);
}

// A Java null comes back as the text "null", so a record shows it like any other value; a Java
// string that reads "null" looks the same here.
std::string Text(const JObjectRef& object, std::string_view method) {
    return object.Call<std::optional<std::string>>(method).value_or("null");
}

std::string TextAt(const JObjectRef& object, std::string_view method, std::int32_t index) {
    return object.Call<std::optional<std::string>>(method, {index}).value_or("null");
}

SdkCall ReadRecord(const JObjectRef& record) {
    SdkCall call;
    call.className = Text(record, "getClassName");
    call.target = Text(record, "getTarget");
    call.method = Text(record, "getMethod");
    const auto count = record.Call<std::int32_t>("argCount");
    // args and argTypes grow together, so the same index in both describes one argument.
    for (std::int32_t i = 0; i < count; ++i) {
        call.args.push_back(TextAt(record, "arg", i));
        call.argTypes.push_back(TextAt(record, "argType", i));
    }
    call.thread = Text(record, "getThread");
    call.time = record.Call<std::int64_t>("getTime");
    // Java has no unsigned long, so the stamp arrives signed; the cast keeps its bits. Epoch 2
    // with sequence number 5 is 2 * 2^32 + 5 = 8589934597, and comparing stamps as unsigned
    // numbers orders by epoch first.
    call.order = static_cast<std::uint64_t>(record.Call<std::int64_t>("getOrder"));
    return call;
}

// Reads the items from `first` up to a count taken once at the start. With a count of 5 and
// `first` 3 it returns items 3 and 4; a caller that then passes 5 gets only what was added since.
// Items added during the loop are left for a later call.
std::vector<SdkCall> ReadRecords(std::string_view countMethod, std::string_view itemMethod,
                                 std::int32_t first = 0) {
    const JClassRef simulator = Simulator();
    const auto count = simulator.CallStatic<std::int32_t>(countMethod);
    std::vector<SdkCall> records;
    // Must come before the reserve: with `first` beyond the count the difference is negative, and
    // as a size_t it would be a huge request that throws.
    if (first >= count) return records;
    records.reserve(static_cast<std::size_t>(count - first));
    // A negative `first` reads from item 0; the reserve above is then merely larger than needed.
    for (std::int32_t i = std::max(first, 0); i < count; ++i)
        records.push_back(ReadRecord(simulator.CallStatic<JObjectRef>(itemMethod, {i})));
    return records;
}

std::vector<std::string> Texts(std::string_view countMethod, std::string_view itemMethod) {
    const JClassRef simulator = Simulator();
    const auto count = simulator.CallStatic<std::int32_t>(countMethod);
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < count; ++i) {
        texts.push_back(
            simulator.CallStatic<std::optional<std::string>>(itemMethod, {i}).value_or("null"));
    }
    return texts;
}

std::string Kind(SimAdKind kind) {
    return std::string(ScriptName(kind));
}

}  // namespace

const std::vector<std::string>& StoreSimulator::CallNames() {
    // Built on the first call and shared after that, so the returned reference stays valid. The
    // six names written out and three methods for each of six bridges make 24.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {
            "VivoSDKInitializer.InitBaseSDK",  "VivoSDKInitializer.InitBaseSDK_NoLogin",
            "VivoSDKInitializer.InitADSDK",    "VivoSDKInitializer.ExitGame",
            "VivoSDKInitializer.RealNameInfo", "VivoSDKInitializer.JumpGameCenter",
        };
        for (const char* bridge : {"SplashADBridge", "BannerADShowBridge",
                                   "InterstitialADShowBridge", "InterstitialVideoADShowBridge",
                                   "RewardVideoADShowBridge", "NativeTemplateADShowBridge"})
            for (const char* method : {"LoadAD", "ShowAD", "DestroyAD"})
                all.push_back(std::string(bridge) + "." + method);
        return all;
    }();
    return names;
}

std::vector<std::string> StoreSimulator::PlayEvents(SimAdKind kind) {
    switch (kind) {
        case SimAdKind::Splash:
            return {"show", "click", "skip", "timeover"};
        case SimAdKind::RewardVideo:
            return {"show", "click", "close", "reward"};
        // Banner, interstitial, interstitial video and native template share this list; a new kind
        // gets it too unless it has a case of its own.
        default:
            return {"show", "click", "close"};
    }
}

std::string_view ScriptName(SimAdKind kind) {
    switch (kind) {
        case SimAdKind::Splash:
            return "splash";
        case SimAdKind::Banner:
            return "banner";
        case SimAdKind::Interstitial:
            return "interstitial";
        case SimAdKind::InterstitialVideo:
            return "interstitialVideo";
        case SimAdKind::RewardVideo:
            return "rewardVideo";
        case SimAdKind::NativeTemplate:
            return "nativeTemplate";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out a kind without a name.
    return "";
}

StoreSimulator::Answers StoreSimulator::Defaults() {
    const JClassRef simulator = Simulator();
    auto text = [&](std::string_view field) {
        return Text(simulator.GetStaticObject(field), "toString");
    };
    Answers answers;
    answers.loginLatencyMs = simulator.GetStaticInt("LOGIN_LATENCY_MS");
    answers.userName = text("LOGIN_USER_NAME");
    answers.uid = text("LOGIN_UID");
    // Derived from the uid, so the uid has to be read first.
    answers.token = LoginToken(answers.uid);
    answers.realNameLatencyMs = simulator.GetStaticInt("REAL_NAME_LATENCY_MS");
    answers.age = simulator.GetStaticInt("REAL_NAME_AGE");
    answers.exitLatencyMs = simulator.GetStaticInt("EXIT_LATENCY_MS");
    answers.adInitLatencyMs = simulator.GetStaticInt("AD_INIT_LATENCY_MS");
    answers.adLatencyMs = simulator.GetStaticInt("AD_LATENCY_MS");
    return answers;
}

// A null from Java becomes "" here, not "null" as in Text, so that the word cannot pass for a
// token.
std::string StoreSimulator::LoginToken(const std::string& uid) {
    return Simulator().CallStatic<std::optional<std::string>>("loginToken", {uid}).value_or("");
}

std::string StoreSimulator::WatchedToTheEnd(SimAdKind kind) {
    return Simulator()
        .CallStatic<std::optional<std::string>>("watchedToTheEnd", {Kind(kind)})
        .value_or("");
}

std::int64_t StoreSimulator::RewardAfterMillis(SimAdKind kind) {
    return Simulator().CallStatic<std::int64_t>("rewardAfterMillis", {Kind(kind)});
}

void StoreSimulator::Reset() {
    Call("reset", {});
}

void StoreSimulator::AnswerLogin(const std::string& userName, const std::string& uid,
                                 const std::string& authToken, std::int64_t latencyMs) {
    Call("answerLogin", {userName, uid, authToken, latencyMs});
}

void StoreSimulator::AnswerLoginCancel(std::int64_t latencyMs) {
    Call("answerLoginCancel", {latencyMs});
}

void StoreSimulator::AnswerLogout(std::int32_t code, std::int64_t latencyMs) {
    Call("answerLogout", {code, latencyMs});
}

void StoreSimulator::AnswerRealName(bool isRealName, std::int32_t age, std::int64_t latencyMs) {
    Call("answerRealName", {isRealName, age, latencyMs});
}

void StoreSimulator::AnswerRealNameFailed(std::int64_t latencyMs) {
    Call("answerRealNameFailed", {latencyMs});
}

void StoreSimulator::AnswerExitConfirm(std::int64_t latencyMs) {
    Call("answerExitConfirm", {latencyMs});
}

void StoreSimulator::AnswerExitCancel(std::int64_t latencyMs) {
    Call("answerExitCancel", {latencyMs});
}

void StoreSimulator::AnswerExitNone() {
    Call("answerExitNone", {});
}

void StoreSimulator::AnswerAdInitSuccess(std::int64_t latencyMs) {
    Call("answerAdInitSuccess", {latencyMs});
}

void StoreSimulator::AnswerAdInitFailure(std::int32_t code, const std::string& msg,
                                         std::int64_t latencyMs) {
    Call("answerAdInitFailure", {code, msg, latencyMs});
}

void StoreSimulator::AnswerAdInitNullFailure(std::int64_t latencyMs) {
    Call("answerAdInitNullFailure", {latencyMs});
}

// The play script goes to Java as written, without a check here. Mind the argument order: the
// latency stands second here and in AnswerAdShowFailure, but last in AnswerAdNoFill.
void StoreSimulator::AnswerAdFill(SimAdKind kind, std::int64_t latencyMs, const std::string& play) {
    Call("answerAdFill", {Kind(kind), latencyMs, play});
}

void StoreSimulator::AnswerAdShowFailure(SimAdKind kind, std::int64_t latencyMs, std::int32_t code,
                                         const std::string& msg) {
    Call("answerAdShowFailure", {Kind(kind), latencyMs, code, msg});
}

void StoreSimulator::AnswerAdNoFill(SimAdKind kind, std::int32_t code, const std::string& msg,
                                    std::int64_t latencyMs) {
    Call("answerAdNoFill", {Kind(kind), code, msg, latencyMs});
}

void StoreSimulator::AnswerAdNullError(SimAdKind kind, std::int64_t latencyMs) {
    Call("answerAdNullError", {Kind(kind), latencyMs});
}

void StoreSimulator::FailNextCall(const std::string& method, const std::string& message) {
    Call("failNextCall", {method, message});
}

void StoreSimulator::DeliverOnUiThread(bool uiThread) {
    Call("deliverOnUiThread", {uiThread});
}

void StoreSimulator::AdvanceTo(std::int64_t virtualMillis) {
    // Every frame calls this: the method is chosen once for the process (the JVM and the
    // simulator's class live as long as it).
    static const PreparedStaticCall<void(std::int64_t)> advance(kJavaClass, "advanceTo");
    // Declared before the call so that its scope covers the whole time this thread is blocked in
    // Java.
    java::JavaWait wait;  // delivers on the SDK or UI thread and waits for it and the UI thread
    advance(virtualMillis);
}

void StoreSimulator::AwaitIdle() {
    java::JavaWait wait;
    Call("awaitIdle", {});
}

std::int64_t StoreSimulator::Now() {
    return Simulator().CallStatic<std::int64_t>("now");
}

std::int32_t StoreSimulator::PendingCount() {
    return Simulator().CallStatic<std::int32_t>("pendingCount");
}

std::int64_t StoreSimulator::NextDeadline() {
    return Simulator().CallStatic<std::int64_t>("nextDeadline");
}

// Copies the whole history with several Java calls per record, so its cost grows with the run;
// DeliveriesFrom reads only the tail.
std::vector<SdkCall> StoreSimulator::Calls() {
    return ReadRecords("callCount", "call");
}

std::vector<SdkCall> StoreSimulator::Deliveries() {
    return ReadRecords("deliveryCount", "delivery");
}

std::vector<SdkCall> StoreSimulator::AnswersTaken() {
    return ReadRecords("takenCount", "taken");
}

void StoreSimulator::LabelAnswers(const std::string& label) {
    Call("labelAnswers", {label});
}

void StoreSimulator::ModelAdFill(SimAdKind kind, const AdModel& model) {
    // The model crosses as a flat list in which position alone tells the fields apart: the two
    // latencies are both longs, and swapping them would go unnoticed by the compiler.
    Call("modelAdFill", {Kind(kind), model.fillRate, model.latencyLoMs, model.latencyHiMs,
                         model.play, model.code, model.msg, model.seed});
}

void StoreSimulator::ModelBase(std::string_view which, const BaseModel& model) {
    Call("modelBase", {which, model.rate, model.latencyLoMs, model.latencyHiMs, model.code,
                       model.msg, model.seed});
}

std::vector<std::string> StoreSimulator::UnusedAnswers() {
    return Texts("unusedCount", "unused");
}

std::vector<SdkCall> StoreSimulator::DeliveriesFrom(std::int32_t first) {
    return ReadRecords("deliveryCount", "delivery", first);
}

std::vector<std::string> StoreSimulator::ListenerFailures() {
    return Texts("failureCount", "failure");
}

std::string StoreSimulator::Describe() {
    return Simulator().CallStatic<std::optional<std::string>>("describe").value_or("");
}

std::int64_t StoreSimulator::VirtualMillis(std::int64_t utcTicks) {
    // A tick is 100 nanoseconds, so 10,000 make a millisecond. The division drops the remainder:
    // 25,000 ticks after the start is millisecond 2.
    return (utcTicks - VirtualClock::kStartTicks) / 10'000;
}

namespace {

// The longs the store and the loopers share with the frame loop (FrameGate.java), by offset.
constexpr std::size_t kPosts = 0;
// The virtual millisecond at which the store next has something to deliver; the frame hook only
// reads it.
constexpr std::size_t kStoreDue = 8;
// Where the frame hook leaves the time of a frame that did not call AdvanceTo.
constexpr std::size_t kFrameMillis = 16;

// The direct buffer's memory; the buffer is a static of its class, alive as long as the JVM,
// which outlives every run.
std::int64_t* GateSlots() {
    // The lookup runs once for the process. If it throws, the static stays uninitialised and the
    // next call tries again.
    static std::int64_t* const slots = [] {
        const JObjectRef buffer =
            JClassRef("com.storelayer.desktop.FrameGate").CallStatic<JObjectRef>("slots");
        auto* address =
            static_cast<std::int64_t*>(java::Env()->GetDirectBufferAddress(buffer.Get()));
        // JNI returns null for a buffer that is not direct, or when the JVM gives no native access
        // to such buffers.
        if (address == nullptr) throw std::runtime_error("the frame gate's buffer has no address");
        return address;
    }();
    return slots;
}

// Offsets are in bytes and must be multiples of 8: 16 / 8 selects the third long. The other side
// changes these longs from its own threads, so each access here goes through an atomic_ref and not
// a plain read or write.
std::atomic_ref<std::int64_t> Slot(std::size_t offset) {
    return std::atomic_ref<std::int64_t>(GateSlots()[offset / sizeof(std::int64_t)]);
}

}  // namespace

// `seen` belongs to the returned function and is empty at first, so the first frame always
// advances the store. A copy of the function carries its own `seen` from then on.
std::function<void(std::int64_t)> StoreSimulator::FrameHook() {
    // A frame in which nothing was posted to a looper since the store last moved its time on
    // (so the UI thread is idle and ran nothing that the store's next call would order after
    // it) and no store event is due only tells the store its time; otherwise the store moves
    // on, delivering what is due and waiting for the UI thread, as every frame once did.
    return [seen = std::optional<std::int64_t>()](std::int64_t utcTicks) mutable {
        const std::int64_t millis = VirtualMillis(utcTicks);
        // Both conditions must hold to skip the advance. With the next event due at 500, a frame
        // at 480 may skip, while one at 500 may not, since 500 > 500 is false and the event is due
        // by then.
        if (seen && Slot(kPosts).load(std::memory_order_acquire) == *seen &&
            Slot(kStoreDue).load(std::memory_order_acquire) > millis) {
            Slot(kFrameMillis).store(millis, std::memory_order_release);
            return;
        }
        AdvanceTo(millis);
        // Read after the advance, so that posts caused by the deliveries themselves are already
        // counted and do not force the next frame to advance again.
        seen = Slot(kPosts).load(std::memory_order_acquire);
    };
}

}  // namespace store::desktop

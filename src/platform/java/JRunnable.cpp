#include "platform/java/JRunnable.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/java/JavaExceptions.h"
#include "platform/java/JavaVM.h"
#include "platform/java/JniRuntime.h"
#include "platform/java/NativeBox.h"
#include "platform/java/ThreadHandover.h"

namespace store {

namespace {

std::atomic<std::size_t> liveRunnables{0};

struct RunnableBox : java::detail::NativeBox {
    explicit RunnableBox(std::shared_ptr<JRunnable> r) : runnable(std::move(r)) {}
    std::shared_ptr<JRunnable> runnable;
};

}  // namespace

struct JRunnable::State {
    std::function<void()> action;
    std::atomic<bool> ran{false};
    std::mutex mutex;
    jweak weak = nullptr;
};

JRunnable::JRunnable(std::function<void()> action) : state_(std::make_unique<State>()) {
    state_->action = std::move(action);
    liveRunnables.fetch_add(1, std::memory_order_relaxed);
}

JRunnable::~JRunnable() {
    java::detail::ReleaseWeak(state_->weak);
    liveRunnables.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t JRunnable::LiveCount() {
    return liveRunnables.load(std::memory_order_relaxed);
}

JObjectRef JRunnable::JavaObject() {
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    std::lock_guard lock(state_->mutex);
    // Whatever runs the runnable gets it from Java, after this thread handed it over.
    java::detail::HandOverFrom(this);
    if (jobject alive = java::detail::LocalFromWeak(env, state_->weak))
        return JObjectRef::FromLocal(env, alive);
    auto box = std::make_unique<RunnableBox>(shared_from_this());
    java::detail::HandOverFrom(box.get());
    jobject object = env->CallStaticObjectMethod(c.nativeRunnableClass, c.createRunnable,
                                                 reinterpret_cast<jlong>(box.get()));
    java::detail::ThrowIfPending(env);
    box.release();  // owned by the Java object now; its cleaner deletes it
    state_->weak = java::detail::NewWeak(env, object);
    return JObjectRef::FromLocal(env, object);
}

void JRunnable::RunOnce() {
    if (state_->ran.exchange(true)) return;
    // Only the first caller gets here; the action's captures go with its run.
    std::function<void()> action = std::move(state_->action);
    state_->action = nullptr;
    if (action) action();
}

namespace java::detail {

void JNICALL RunRunnableNative(JNIEnv* env, jobject, jlong handle) {
    auto* box = reinterpret_cast<RunnableBox*>(handle);
    TakeOverFrom(box);
    TakeOverFrom(box->runnable.get());
    EnterFromJava();
    const ReturnToJava leave(box);
    try {
        box->runnable->RunOnce();
    } catch (const std::exception& error) {
        ThrowToJava(env, error);
    } catch (...) {
        ThrowToJava(env, "unknown C++ exception");
    }
}

}  // namespace java::detail
}  // namespace store

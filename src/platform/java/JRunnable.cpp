#include "storelayer/platform/java/JRunnable.h"

#include <atomic>
#include <utility>

#include "storelayer/platform/java/JavaPeer.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"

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
    java::detail::JavaPeer peer;
};

// A runnable and its state made together. The state, a member, goes before the runnable's
// own destructor runs, so its Java peer reference goes first as well.
struct JRunnable::WithState : JRunnable {
    explicit WithState(std::function<void()> action) : JRunnable(state) {
        state.action = std::move(action);
    }
    State state;
};

JRunnable::JRunnable(std::function<void()> action)
    : ownState_(std::make_unique<State>()), state_(ownState_.get()) {
    state_->action = std::move(action);
    liveRunnables.fetch_add(1, std::memory_order_relaxed);
}

JRunnable::JRunnable(State& state) noexcept : state_(&state) {
    liveRunnables.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<JRunnable> JRunnable::Make(std::function<void()> action) {
    return std::make_shared<WithState>(std::move(action));
}

JRunnable::~JRunnable() {
    ownState_.reset();  // its Java peer reference goes first
    liveRunnables.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t JRunnable::LiveCount() {
    return liveRunnables.load(std::memory_order_relaxed);
}

JObjectRef JRunnable::JavaObject() {
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    return state_->peer.Get(
        env, this, [&] { return std::make_unique<RunnableBox>(shared_from_this()); },
        [&](jlong handle) {
            return env->CallStaticObjectMethod(c.nativeRunnableClass, c.createRunnable, handle);
        });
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
    auto* box = BoxOf<RunnableBox>(handle);
    NativeEntry<void>(env, box, [&] {
        TakeOverFrom(box->runnable.get());
        box->runnable->RunOnce();
    });
}

}  // namespace java::detail
}  // namespace store

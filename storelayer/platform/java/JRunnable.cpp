#include "storelayer/platform/java/JRunnable.h"

#include <atomic>
#include <mutex>
#include <new>
#include <utility>

#include "storelayer/platform/java/JavaPeer.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"

namespace store {

namespace {

std::atomic<std::size_t> liveRunnables{0};

// The box of the runnable's Java objects, kept inside the runnable. Each Java object made for
// the runnable is one hold: the first takes a reference to the runnable, the last one's
// release lets it go. Usually there is one Java object; another is made only after Java
// collected the previous, and its cleaner may come before or after the new one is made.
class RunnableBox final : public java::detail::NativeBox {
  public:
    explicit RunnableBox(JRunnable& owner) noexcept : NativeBox(kUncounted), owner_(owner) {}

    JRunnable& Owner() const noexcept { return owner_; }

    // A new Java object will hold this box.
    void Hold() {
        std::shared_ptr<JRunnable> self = owner_.shared_from_this();  // throws when not shared
        const std::lock_guard lock(mutex_);
        if (holds_++ == 0) self_ = std::move(self);
        CountHeld();
    }

    // Its Java object is gone (or was never made). The runnable may go with the last hold.
    void Release() noexcept override {
        std::shared_ptr<JRunnable> last;
        {
            const std::lock_guard lock(mutex_);
            if (--holds_ == 0) last = std::move(self_);
        }
        CountReleased();
    }

  private:
    JRunnable& owner_;
    std::mutex mutex_;
    int holds_ = 0;
    std::shared_ptr<JRunnable> self_;
};

// Gives a hold back when making its Java object failed.
struct ReleaseHold {
    void operator()(RunnableBox* box) const noexcept { box->Release(); }
};

}  // namespace

struct JRunnable::Peer {
    explicit Peer(JRunnable& owner) noexcept : box(owner) {}
    std::atomic<bool> ran{false};
    RunnableBox box;
    java::detail::JavaPeer java;
};

JRunnable::JRunnable() noexcept {
    static_assert(sizeof(Peer) <= kPeerSize, "grow kPeerSize");
    static_assert(alignof(Peer) <= alignof(std::max_align_t));
    new (peerStorage_) Peer(*this);
    liveRunnables.fetch_add(1, std::memory_order_relaxed);
}

JRunnable::JRunnable(std::function<void()> action) : JRunnable() {
    action_ = std::move(action);
}

JRunnable::~JRunnable() {
    peer().~Peer();  // its Java weak reference goes first
    liveRunnables.fetch_sub(1, std::memory_order_relaxed);
}

JRunnable::Peer& JRunnable::peer() noexcept {
    return *std::launder(reinterpret_cast<Peer*>(peerStorage_));
}

std::size_t JRunnable::LiveCount() {
    return liveRunnables.load(std::memory_order_relaxed);
}

JObjectRef JRunnable::JavaObject() {
    JNIEnv* env = java::Env();
    const auto& c = java::detail::Cache();
    Peer& p = peer();
    return p.java.Get(
        env, this,
        [&] {
            p.box.Hold();
            return std::unique_ptr<RunnableBox, ReleaseHold>(&p.box);
        },
        [&](jlong handle) {
            return env->CallStaticObjectMethod(c.nativeRunnableClass, c.createRunnable, handle);
        });
}

void JRunnable::RunOnce() {
    if (peer().ran.exchange(true)) return;
    // Only the first caller gets here.
    RunAndDrop();
}

void JRunnable::RunAndDrop() {
    // The action's captures go with its run.
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    if (action) action();
}

namespace java::detail {

void JNICALL RunRunnableNative(JNIEnv* jvmEnv, jobject, jlong handle) {
    auto* box = BoxOf<RunnableBox>(handle);
    NativeEntry<void>(jvmEnv, box, [&](JNIEnv*) {
        TakeOverFrom(&box->Owner());
        box->Owner().RunOnce();
    });
}

}  // namespace java::detail
}  // namespace store

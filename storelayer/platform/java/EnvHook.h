#pragma once

// An interposer of the JNI environments the bridge works with, for checking tools (the desktop
// host's JNI checker). When one is set, every environment the bridge obtains for a thread
// (GetEnv, attaching, JNI_OnLoad's) goes through `thread`, and each native method that Java
// calls runs between `enter`, given the JVM's environment and returning the one to use, and
// `leave`. Set it before binding; with none set the bridge uses the JVM's environments as they
// are, at the cost of one atomic load.

#include <jni.h>

#include <atomic>

namespace store::java {

struct EnvHook {
    JNIEnv* (*thread)(JNIEnv* jvmEnv);
    JNIEnv* (*enter)(JNIEnv* jvmEnv);
    void (*leave)(JNIEnv* env);
};

// The hook stays in use for the life of the process; null removes it.
void SetEnvHook(const EnvHook* hook) noexcept;

namespace detail {

// The hook in use, read inline by every call that obtains an environment.
inline std::atomic<const EnvHook*> installedHook{nullptr};

// `jvmEnv` as the bridge uses it on this thread.
inline JNIEnv* HookedEnv(JNIEnv* jvmEnv) {
    const EnvHook* hook = installedHook.load(std::memory_order_acquire);
    return hook == nullptr || jvmEnv == nullptr ? jvmEnv : hook->thread(jvmEnv);
}

// The scope of a native method that Java called: the environment its code uses.
class NativeFrame {
  public:
    // Inline: every event a listener receives passes through here.
    explicit NativeFrame(JNIEnv* jvmEnv)
        : hook_(installedHook.load(std::memory_order_acquire)),
          env_(hook_ == nullptr ? jvmEnv : hook_->enter(jvmEnv)) {}
    ~NativeFrame() {
        if (hook_ != nullptr) hook_->leave(env_);
    }
    NativeFrame(const NativeFrame&) = delete;
    NativeFrame& operator=(const NativeFrame&) = delete;

    JNIEnv* Env() const { return env_; }

  private:
    const EnvHook* hook_;
    JNIEnv* env_;
};

}  // namespace detail
}  // namespace store::java

#include "storelayer/platform/java/EnvHook.h"

#include <atomic>

namespace store::java {
namespace {

std::atomic<const EnvHook*> installed{nullptr};

}  // namespace

void SetEnvHook(const EnvHook* hook) noexcept {
    installed.store(hook, std::memory_order_release);
}

namespace detail {

JNIEnv* HookedEnv(JNIEnv* jvmEnv) {
    const EnvHook* hook = installed.load(std::memory_order_acquire);
    return hook == nullptr || jvmEnv == nullptr ? jvmEnv : hook->thread(jvmEnv);
}

NativeFrame::NativeFrame(JNIEnv* jvmEnv)
    : hook_(installed.load(std::memory_order_acquire)),
      env_(hook_ == nullptr ? jvmEnv : hook_->enter(jvmEnv)) {}

NativeFrame::~NativeFrame() {
    if (hook_ != nullptr) hook_->leave(env_);
}

}  // namespace detail
}  // namespace store::java

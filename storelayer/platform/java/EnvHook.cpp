#include "storelayer/platform/java/EnvHook.h"

#include <atomic>

namespace store::java {
namespace {

// The hook in use (EnvHook.h), by a short name.
std::atomic<const EnvHook*>& installed = detail::installedHook;

}  // namespace

void SetEnvHook(const EnvHook* hook) noexcept {
    installed.store(hook, std::memory_order_release);
}

namespace detail {

NativeFrame::NativeFrame(JNIEnv* jvmEnv)
    : hook_(installed.load(std::memory_order_acquire)),
      env_(hook_ == nullptr ? jvmEnv : hook_->enter(jvmEnv)) {}

NativeFrame::~NativeFrame() {
    if (hook_ != nullptr) hook_->leave(env_);
}

}  // namespace detail
}  // namespace store::java

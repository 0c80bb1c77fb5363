/*
 * Swaps the process-wide hook pointer.
 */
#include "storelayer/platform/java/EnvHook.h"

#include <atomic>

namespace store::java {

void SetEnvHook(const EnvHook* hook) noexcept {
    // Release pairs with the readers' acquire loads, publishing the hook's fields.
    detail::installedHook.store(hook, std::memory_order_release);
}

}  // namespace store::java

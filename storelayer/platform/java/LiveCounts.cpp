#include "storelayer/platform/java/LiveCounts.h"

#include "storelayer/platform/java/GlobalRefs.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/NativeBox.h"

namespace store::java {

LiveCounts CurrentLiveCounts() noexcept {
    LiveCounts counts;
    counts.proxies = JInterfaceProxy::LiveCount();
    counts.runnables = JRunnable::LiveCount();
    counts.javaPeers = detail::NativeBox::LiveCount();
    counts.globalRefs = detail::GlobalCount();
    counts.weakGlobalRefs = detail::WeakCount();
    return counts;
}

}  // namespace store::java

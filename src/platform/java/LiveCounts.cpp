/*
 * Fills a LiveCounts from five separate counters, read one after another with no lock across them,
 * so objects made or freed meanwhile can leave the numbers slightly out of step.
 */
#include "platform/java/LiveCounts.h"

#include "platform/java/GlobalRefs.h"
#include "platform/java/JInterfaceProxy.h"
#include "platform/java/JRunnable.h"
#include "platform/java/NativeBox.h"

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

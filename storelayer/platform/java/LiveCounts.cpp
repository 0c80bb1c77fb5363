/*
 * Gathers the bridge's separate object and reference counters into one value and formats it for
 * messages. The counters are read one after another, not as one atomic snapshot, so figures taken
 * while other threads create or release objects may not agree with each other.
 */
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

std::string Describe(const LiveCounts& c) {
    return "proxies " + std::to_string(c.proxies) + ", runnables " + std::to_string(c.runnables) +
           ", Java peers " + std::to_string(c.javaPeers) + ", JNI globals " +
           std::to_string(c.globalRefs) + ", weak globals " + std::to_string(c.weakGlobalRefs);
}

}  // namespace store::java

#pragma once

#include <cstddef>
#include <string>

namespace store::java {

// What the bridge holds at this moment, for leak checks. A check takes a baseline once the
// classes it uses have been seen (warm-up), runs its work, lets Java collect (System.gc and a
// short wait, repeated until the figures settle) and compares: every figure must be back at
// its baseline.
struct LiveCounts {
    // Native JInterfaceProxy objects alive (held by C++ or kept alive by their Java objects).
    std::size_t proxies = 0;
    // Native JRunnable objects alive.
    std::size_t runnables = 0;
    // Java objects of proxies and runnables whose native side the cleaner has not released
    // yet; each keeps its proxy or runnable alive.
    std::size_t javaPeers = 0;
    // JNI global references the bridge made and has not deleted: every JObjectRef and
    // JClassRef handle, plus what the bridge keeps for the life of the process (one per Java
    // class it has met, the classes of its own id table per binding). References dropped while
    // no JVM is bound are left to the JVM and still count.
    std::size_t globalRefs = 0;
    // JNI weak global references the bridge holds: one per proxy or runnable that has made its
    // Java object.
    std::size_t weakGlobalRefs = 0;

    friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
};

// "proxies 1, runnables 0, Java peers 1, JNI globals 12, weak globals 1": for leak messages.
std::string Describe(const LiveCounts& counts);

// The current figures; cheap (a few atomic loads), callable from any thread, bound or not.
LiveCounts CurrentLiveCounts() noexcept;

}  // namespace store::java

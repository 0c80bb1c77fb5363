#pragma once

#include <cstdint>

namespace store::desktop {
class LogSink;
}

namespace store::desktop::sim {

// The run's one record order, kept by the Java class "com.storelayer.desktop.RecordOrder" so
// that the store's records, the stand-ins' and the native ones share it. Needs the JVM.
std::uint64_t NextOrder();
// Every thread but the caller is idle: later records belong to a new epoch.
void OrderBoundary();
// Stamps the log's lines from now on.
void StampLogLines(LogSink& log);

inline std::uint32_t OrderEpoch(std::uint64_t order) {
    return static_cast<std::uint32_t>(order >> 32);
}
inline std::uint32_t OrderSequence(std::uint64_t order) {
    return static_cast<std::uint32_t>(order & 0xFFFFFFFFu);
}

}  // namespace store::desktop::sim

#include "desktop/sim/RecordOrder.h"

#include "desktop/runtime/LogSink.h"
#include "storelayer/platform/java/JClassRef.h"

namespace store::desktop::sim {
namespace {

const JClassRef& OrderClass() {
    // Kept for the life of the process: the JVM outlives every run and is never torn down.
    static const JClassRef* const order = new JClassRef("com.storelayer.desktop.RecordOrder");
    return *order;
}

}  // namespace

std::uint64_t NextOrder() {
    return static_cast<std::uint64_t>(OrderClass().CallStatic<std::int64_t>("next"));
}

void OrderBoundary() {
    OrderClass().CallStatic<void>("boundary");
}

void StampLogLines(LogSink& log) {
    log.SetOrderSource([] { return NextOrder(); });
}

}  // namespace store::desktop::sim

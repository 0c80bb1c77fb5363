#pragma once

#include <memory>
#include <string_view>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"

namespace store::java::detail {

// The resolution for (class, name, argument kinds, result kind) if it has been made, else
// null. A thread-local front of a few entries answers repeated calls without a lock.
const Resolution* FindResolution(const ClassInfo* cls, CallType type, std::string_view name,
                                 std::string_view kinds, Kind result);

// Remembers a resolution (a miss too) and returns the one kept: another thread may have
// stored one first.
const Resolution* StoreResolution(const ClassInfo* cls, CallType type, std::string_view name,
                                  std::string_view kinds, Kind result,
                                  std::unique_ptr<Resolution> resolution);

}  // namespace store::java::detail

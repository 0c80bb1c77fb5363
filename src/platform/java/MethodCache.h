#pragma once

#include <jni.h>

#include <memory>
#include <string_view>

#include "platform/java/CallTypes.h"

namespace store::java::detail {

// The resolution for (class, name, argument kinds, result kind) if it has been made, else
// null. A thread-local front of a few entries answers repeated calls without a lock.
const Resolution* FindResolution(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                 std::string_view kinds, ResultKind result);

// Remembers a resolution (a miss too) and returns the one kept: another thread may have
// stored one first.
const Resolution* StoreResolution(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                  std::string_view kinds, ResultKind result,
                                  std::unique_ptr<Resolution> resolution);

}  // namespace store::java::detail

#pragma once

// Bridge internals: the quick way of repeated by-name calls.

#include <jni.h>

#include <string_view>
#include <type_traits>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"

namespace store::java::detail {

template <class R>
struct FastResult {
    bool done = false;
    R value{};
};

template <>
struct FastResult<void> {
    bool done = false;
};

// A by-name call whose arguments are all primitives and whose method has been chosen before
// (and needs no boxing): looked up in this thread's front of the method cache, called and its
// result converted in one go. Not done (nothing called) when the call must take the general
// way; a Java exception is rethrown as JavaException.
template <class R>
FastResult<R> TryFastCall(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
                          std::string_view name, JArgView args);

}  // namespace store::java::detail

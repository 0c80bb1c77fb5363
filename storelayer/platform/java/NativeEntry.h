#pragma once

// Bridge internals: the one way into native code from the bridge's Java classes.

#include <jni.h>

#include <cstdint>
#include <exception>
#include <type_traits>

#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store::java::detail {

// A native box as the jlong handle its Java object holds, and back (32-bit safe).
inline jlong HandleOf(const NativeBox* box) noexcept {
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(box));
}
template <class Box>
Box* BoxOf(jlong handle) noexcept {
    return static_cast<Box*>(reinterpret_cast<NativeBox*>(static_cast<std::uintptr_t>(handle)));
}

// Runs `body(env)` as the native method Java called for `box`, with the environment the
// bridge uses (see EnvHook.h): takes over what the threads that handed the box to Java did,
// hands over on every way out, and turns a C++ exception into a Java exception for the Java
// caller (see ThrowToJava). Returns what `body` returns, or a value-initialised R after a
// failure, which Java does not see since the exception is pending.
template <class R, class Body>
R NativeEntry(JNIEnv* jvmEnv, const void* box, Body&& body) noexcept {
    const NativeFrame frame(jvmEnv);
    JNIEnv* env = frame.Env();
    TakeOverFrom(box);
    EnterFromJava();
    const ReturnToJava leave(box);
    try {
        if constexpr (std::is_void_v<R>) {
            body(env);
            return;
        } else {
            return body(env);
        }
    } catch (const std::exception& error) {
        ThrowToJava(env, error);
    } catch (...) {
        ThrowToJava(env, "unknown C++ exception");
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace store::java::detail

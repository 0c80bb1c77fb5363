#pragma once

// Bridge internals: every JNI global and weak global reference the bridge makes goes through
// these, so that the bridge can say how many it holds (see LiveCounts.h).

#include <jni.h>

#include <cstddef>

namespace store::java::detail {

// A new global (weak global) reference to `object`; null for a null object, or when the JVM
// cannot make one (then an OutOfMemoryError is pending).
jobject NewGlobal(JNIEnv* env, jobject object) noexcept;
jweak NewWeak(JNIEnv* env, jobject object) noexcept;

template <class T>
T NewGlobalAs(JNIEnv* env, T object) noexcept {
    return static_cast<T>(NewGlobal(env, object));
}

// A handle's copy of another's global reference, made with this thread's environment. Null
// stays null without asking for an environment, so empty handles copy on any thread.
jobject CopyGlobal(jobject ref);

template <class T>
T CopyGlobalAs(T ref) {
    return static_cast<T>(CopyGlobal(ref));
}

// Deletes a global (weak global) reference if the JVM still allows it. A reference that cannot
// be deleted (no JVM bound, the process exiting) is left to the JVM and stays counted.
void ReleaseGlobal(jobject ref) noexcept;
void ReleaseWeak(jweak ref) noexcept;

// Deletes with the caller's environment, for code that already holds one.
void DeleteGlobal(JNIEnv* env, jobject ref) noexcept;
void DeleteWeak(JNIEnv* env, jweak ref) noexcept;

// A new local reference to what `weak` names; null once that has been collected, in which case
// `weak` is deleted and cleared.
jobject LocalFromWeak(JNIEnv* env, jweak& weak);

std::size_t GlobalCount() noexcept;
// Global references made since the process began, deleted or not.
std::size_t GlobalsMade() noexcept;
std::size_t WeakCount() noexcept;

}  // namespace store::java::detail

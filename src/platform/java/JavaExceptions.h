#pragma once

#include <jni.h>

#include <exception>

namespace store::java::detail {

// Turns a pending Java exception into a JavaException (clearing it); returns when none.
void ThrowIfPending(JNIEnv* env);

// After a field lookup: false when it succeeded; true, clearing it, when the pending exception
// says the field does not exist; any other Java exception (a failed class initializer, no
// memory) is thrown as JavaException.
bool NoSuchField(JNIEnv* env);

// Throws the Java caller of a native method an exception describing a C++ one. Keeps an
// exception that is already pending.
void ThrowToJava(JNIEnv* env, const std::exception& error) noexcept;
void ThrowToJava(JNIEnv* env, const char* message) noexcept;

}  // namespace store::java::detail

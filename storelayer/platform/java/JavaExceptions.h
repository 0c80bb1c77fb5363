#pragma once

#include <jni.h>

#include <exception>
#include <optional>
#include <string>

#include "storelayer/platform/java/JavaError.h"

namespace store::java::detail {

// What the no-argument String method `method` of class `cls` (JNI name) returns for `target`,
// through plain JNI with no bridge ids, for describing failures while the bridge binds; none
// when anything fails (nothing is left pending).
std::optional<std::string> PlainText(JNIEnv* env, jobject target, const char* cls,
                                     const char* method);

// Turns a pending Java exception into a JavaException (clearing it); returns when none.
void ThrowIfPending(JNIEnv* env);

// After a field lookup: false when it succeeded; true, clearing it, when the pending exception
// says the field does not exist; any other Java exception (a failed class initializer, no
// memory) is thrown as JavaException.
bool NoSuchField(JNIEnv* env);

// A Java call into native code that does not fit the native method (too few arguments, an
// argument of another class). Reaches the Java caller as java.lang.IllegalArgumentException.
class CallMismatch : public JavaError {
  public:
    using JavaError::JavaError;
};

// Throws the Java caller of a native method an exception describing a C++ one: an
// IllegalArgumentException for a CallMismatch, a com.storelayer.bridge.NativeException for
// anything else. Keeps an exception that is already pending.
void ThrowToJava(JNIEnv* env, const std::exception& error) noexcept;
void ThrowToJava(JNIEnv* env, const char* message) noexcept;

}  // namespace store::java::detail

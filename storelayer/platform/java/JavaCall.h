#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store::java::detail {

// The raw result of a call: a primitive value or a local reference owned by the caller.
struct RawResult {
    JType type = JType::Void;
    jvalue value{};
};

// A primitive argument as a parameter of the primitive `type` takes it: as it is, or widened.
inline jvalue PrimitiveValue(const JArg& arg, JType type) {
    const auto& v = arg.Get();
    switch (KindOf(arg)) {
        case Kind::Int:
            return JValueAs(*std::get_if<std::int32_t>(&v), type);
        case Kind::Boolean:
            return JValueAs(*std::get_if<bool>(&v), type);
        case Kind::Long:
            return JValueAs(*std::get_if<std::int64_t>(&v), type);
        case Kind::Float:
            return JValueAs(*std::get_if<float>(&v), type);
        case Kind::Double:
            return JValueAs(*std::get_if<double>(&v), type);
        default:
            return jvalue{};
    }
}

// The JNI call for a method `id` returning `returnType`: a constructor or static method of
// `cls`, or an instance method of `target`. A Java exception is left pending for the caller.
RawResult RawCall(JNIEnv* env, CallType type, jclass cls, jobject target, jmethodID id,
                  JType returnType, const jvalue* values);

// A local reference to the box (Integer.valueOf, ...) of a primitive of `kind`; null for the
// reference kinds. A Java exception is rethrown as JavaException.
jobject NewBox(JNIEnv* env, Kind kind, jvalue value);

// Calls the method `name` chosen for the arguments: on `target` (an instance call; `cls` is
// its run-time class), or a static method or constructor of `cls`. Every local reference
// made for the arguments is freed before it returns; a Java exception is rethrown as
// JavaException. `known` is the resolution for these arguments when the caller has it already.
RawResult Invoke(JNIEnv* env, CallType type, const ClassInfo& cls, jobject target,
                 std::string_view name, JArgView args, Kind result,
                 const Resolution* known = nullptr);

// Converts a raw result into the native kind R, freeing its local reference. `what` names
// the call in error messages.
template <class R>
R TakeResult(JNIEnv* env, RawResult raw, std::string_view what);

// Calls the method and converts its result into R as TakeResult does; a Java exception is
// rethrown as JavaException.
template <class R>
R CallConverting(JNIEnv* env, CallType type, jclass cls, jobject target, jmethodID id,
                 JType returnType, const jvalue* values, std::string_view what);

}  // namespace store::java::detail

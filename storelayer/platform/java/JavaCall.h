#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store::java::detail {

// The raw result of a call: a primitive value or a local reference owned by the caller.
struct RawResult {
    JType type = JType::Void;
    jvalue value{};
};

template <class T>
jvalue Widened(T v, JType type) {
    jvalue out{};
    switch (type) {
        case JType::Int:
            out.i = static_cast<jint>(v);
            break;
        case JType::Long:
            out.j = static_cast<jlong>(v);
            break;
        case JType::Float:
            out.f = static_cast<jfloat>(v);
            break;
        case JType::Double:
            out.d = static_cast<jdouble>(v);
            break;
        default:
            break;
    }
    return out;
}

// A primitive argument as a parameter of the primitive `type` takes it: as it is, or widened.
inline jvalue PrimitiveValue(const JArg& arg, JType type) {
    const auto& v = arg.Get();
    switch (KindOf(arg)) {
        case ArgKind::Int:
            return Widened(*std::get_if<std::int32_t>(&v), type);
        case ArgKind::Long:
            return Widened(*std::get_if<std::int64_t>(&v), type);
        case ArgKind::Float:
            return Widened(*std::get_if<float>(&v), type);
        case ArgKind::Double:
            return Widened(*std::get_if<double>(&v), type);
        case ArgKind::Boolean: {
            jvalue out{};
            out.z = *std::get_if<bool>(&v) ? JNI_TRUE : JNI_FALSE;
            return out;
        }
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
jobject NewBox(JNIEnv* env, ArgKind kind, jvalue value);

// Calls the method `name` chosen for the arguments: on `target` (an instance call; `cls` is
// its run-time class), or a static method or constructor of `cls`. Every local reference
// made for the arguments is freed before it returns; a Java exception is rethrown as
// JavaException.
RawResult Invoke(JNIEnv* env, CallType type, const ClassInfo& cls, jobject target,
                 std::string_view name, JArgView args, ResultKind result);

// Converts a raw result into the native kind R, freeing its local reference. `what` names
// the call in error messages.
template <class R>
R TakeResult(JNIEnv* env, RawResult raw, std::string_view what);

template <class R>
constexpr ResultKind ResultKindOf() {
    if constexpr (std::is_void_v<R>) {
        return ResultKind::Void;
    } else if constexpr (std::is_same_v<R, std::int32_t>) {
        return ResultKind::Int;
    } else if constexpr (std::is_same_v<R, bool>) {
        return ResultKind::Boolean;
    } else if constexpr (std::is_same_v<R, std::int64_t>) {
        return ResultKind::Long;
    } else if constexpr (std::is_same_v<R, float>) {
        return ResultKind::Float;
    } else if constexpr (std::is_same_v<R, double>) {
        return ResultKind::Double;
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
        return ResultKind::Text;
    } else {
        static_assert(std::is_same_v<R, JObjectRef>, "unsupported result kind");
        return ResultKind::Object;
    }
}

}  // namespace store::java::detail

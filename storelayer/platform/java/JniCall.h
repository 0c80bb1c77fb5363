#pragma once

// Bridge internals: the one place a Java type picks its JNI call entry, used by by-name, quick
// and prepared calls alike.

#include <jni.h>

#include <type_traits>

#include "storelayer/platform/java/Kinds.h"

namespace store::java::detail {

// For each Java type: the C type its calls return, the jvalue member that holds it, and the
// JNI entries (Call<Type>MethodA, CallStatic<Type>MethodA) of methods returning it.
template <JType T>
struct JniEntry;

template <>
struct JniEntry<JType::Void> {
    using Type = void;
    static constexpr auto instance = &JNIEnv::CallVoidMethodA;
    static constexpr auto statics = &JNIEnv::CallStaticVoidMethodA;
};

#define STORE_JNI_ENTRY(T, C, member, Name)                                 \
    template <>                                                             \
    struct JniEntry<JType::T> {                                             \
        using Type = C;                                                     \
        static constexpr C jvalue::*field = &jvalue::member;                \
        static constexpr auto instance = &JNIEnv::Call##Name##MethodA;      \
        static constexpr auto statics = &JNIEnv::CallStatic##Name##MethodA; \
    };
STORE_JNI_ENTRY(Boolean, jboolean, z, Boolean)
STORE_JNI_ENTRY(Byte, jbyte, b, Byte)
STORE_JNI_ENTRY(Char, jchar, c, Char)
STORE_JNI_ENTRY(Short, jshort, s, Short)
STORE_JNI_ENTRY(Int, jint, i, Int)
STORE_JNI_ENTRY(Long, jlong, j, Long)
STORE_JNI_ENTRY(Float, jfloat, f, Float)
STORE_JNI_ENTRY(Double, jdouble, d, Double)
STORE_JNI_ENTRY(Ref, jobject, l, Object)
#undef STORE_JNI_ENTRY

template <JType T>
using JTypeConstant = std::integral_constant<JType, T>;

// Runs f with the Java type as a compile-time constant (a JTypeConstant<T>): the one switch over
// Java types, for the paths that learn the type only at run time.
template <class F>
decltype(auto) WithJType(JType type, F&& f) {
    switch (type) {
        case JType::Void:
            return f(JTypeConstant<JType::Void>{});
        case JType::Boolean:
            return f(JTypeConstant<JType::Boolean>{});
        case JType::Byte:
            return f(JTypeConstant<JType::Byte>{});
        case JType::Char:
            return f(JTypeConstant<JType::Char>{});
        case JType::Short:
            return f(JTypeConstant<JType::Short>{});
        case JType::Int:
            return f(JTypeConstant<JType::Int>{});
        case JType::Long:
            return f(JTypeConstant<JType::Long>{});
        case JType::Float:
            return f(JTypeConstant<JType::Float>{});
        case JType::Double:
            return f(JTypeConstant<JType::Double>{});
        default:
            return f(JTypeConstant<JType::Ref>{});
    }
}

// Calls a method returning the Java type T: a static method of `cls`, or an instance method
// of `target`. A Java exception is left pending.
template <JType T>
typename JniEntry<T>::Type CallJava(JNIEnv* env, bool isStatic, jclass cls, jobject target,
                                    jmethodID id, const jvalue* values) {
    using E = JniEntry<T>;
    if (isStatic) return (env->*E::statics)(cls, id, values);
    return (env->*E::instance)(target, id, values);
}

// Rethrows a pending Java exception as JavaException; checked inline, thrown out of line.
void RethrowPending(JNIEnv* env);

inline void CheckPending(JNIEnv* env) {
    if (env->ExceptionCheck()) [[unlikely]]
        RethrowPending(env);
}

// Whether a result of the C++ type R may come straight from the JNI call of its own Java type
// (void and the primitive kinds), when the method returns exactly that type.
template <class R>
inline constexpr bool kTakenAsIs = OwnType(KindOf<R>()) != JType::Ref;

// That call, for a method returning exactly R's own Java type; a Java exception is rethrown.
template <class R>
R CallAsIs(JNIEnv* env, bool isStatic, jclass cls, jobject target, jmethodID id,
           const jvalue* values) {
    static_assert(kTakenAsIs<R>, "only void and the primitive kinds are taken as they are");
    constexpr JType type = OwnType(KindOf<R>());
    if constexpr (std::is_void_v<R>) {
        CallJava<type>(env, isStatic, cls, target, id, values);
        CheckPending(env);
    } else {
        const auto value = CallJava<type>(env, isStatic, cls, target, id, values);
        CheckPending(env);
        if constexpr (std::is_same_v<R, bool>) {
            return value == JNI_TRUE;
        } else {
            return value;
        }
    }
}

// A primitive value as a parameter of the primitive Java type `type` takes it: as it is, or
// widened (int to long, float or double; long to float or double; float to double).
template <class T>
jvalue JValueAs(T v, JType type) {
    jvalue out{};
    if constexpr (std::is_same_v<T, bool>) {
        out.z = v ? JNI_TRUE : JNI_FALSE;
    } else {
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
    }
    return out;
}

// One parameter of a chosen method: its Java type and whether a primitive argument is boxed
// for it.
struct Param {
    JType type = JType::Ref;
    bool box = false;
};

}  // namespace store::java::detail

#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/java/CallTypes.h"
#include "platform/java/ClassRegistry.h"
#include "platform/java/JObjectRef.h"
#include "platform/java/JavaCall.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaExceptions.h"
#include "platform/java/JavaVM.h"
#include "platform/java/JniStrings.h"

namespace store {
namespace java::detail {

// One parameter of a prepared method.
struct PreparedParam {
    JType type = JType::Ref;
    bool box = false;                // a primitive argument passed boxed
    const ClassInfo* cls = nullptr;  // an object parameter's class; null when any object fits
    mutable std::atomic<const ClassInfo*> lastFit{nullptr};  // a subclass seen to fit
};

// A method or constructor chosen once; shared by the copies of a prepared call.
struct PreparedMethod {
    CallType type = CallType::Instance;
    const ClassInfo* cls = nullptr;  // the class it was prepared for
    jmethodID id = nullptr;
    JType returnType = JType::Void;
    std::string what;  // "class.method", for messages
    std::unique_ptr<PreparedParam[]> params;
    std::size_t arity = 0;
    mutable std::atomic<const ClassInfo*> lastTarget{nullptr};  // a subclass seen to fit
};

// Chooses the method as a by-name call with arguments of these kinds would (see
// OverloadResolver.h); an object kind stands for an object of any class, so overloads that
// differ only there are ambiguous. Throws JavaError naming the call when nothing fits.
std::shared_ptr<const PreparedMethod> Prepare(CallType type, std::string_view className,
                                              std::string_view name, const ArgKind* kinds,
                                              std::size_t count, ResultKind result);

// The slow sides of a call: a target or an object argument whose class is not the one the
// method was prepared for (checked against Java once per class), a missing handle.
void CheckClass(JNIEnv* env, jobject object, const ClassInfo* actual, const ClassInfo* expected,
                std::atomic<const ClassInfo*>& lastFit, const PreparedMethod& method,
                const char* role);
[[noreturn]] void NotPrepared();
[[noreturn]] void NullTarget(const PreparedMethod& method);

// A primitive argument for a parameter of another primitive type (widened) or boxed; boxes
// are local references that the caller frees.
jvalue WidenedArgument(ArgKind kind, jvalue value, JType to);
jobject BoxedArgument(JNIEnv* env, ArgKind kind, jvalue value);

// Calls the method with a result of any type and returns it raw.
RawResult CallPrepared(JNIEnv* env, const PreparedMethod& method, jobject target,
                       const jvalue* values);

template <class A>
constexpr ArgKind PreparedKindOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ArgKind::Boolean;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return ArgKind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return ArgKind::Double;
    } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string>) {
        return ArgKind::Text;
    } else {
        static_assert(std::is_same_v<T, JObjectRef>,
                      "prepared call parameters are int32_t, bool, int64_t, float, double, "
                      "std::string_view (text) or JObjectRef");
        return ArgKind::Object;
    }
}

// How an argument of declared kind A is passed to the call operator.
template <class A>
using PreparedPass =
    std::conditional_t<PreparedKindOf<A>() == ArgKind::Text, std::string_view,
                       std::conditional_t<PreparedKindOf<A>() == ArgKind::Object, const JObjectRef&,
                                          std::remove_cvref_t<A>>>;

// Local references a call makes for its arguments (text, boxes), freed when it ends.
template <std::size_t N>
class PreparedLocals {
  public:
    explicit PreparedLocals(JNIEnv* env) : env_(env) {}
    PreparedLocals(const PreparedLocals&) = delete;
    PreparedLocals& operator=(const PreparedLocals&) = delete;
    ~PreparedLocals() {
        for (std::size_t i = 0; i < count_; ++i) env_->DeleteLocalRef(refs_[i]);
    }
    jobject Keep(jobject ref) {
        refs_[count_++] = ref;
        return ref;
    }

  private:
    JNIEnv* env_;
    jobject refs_[N == 0 ? 1 : N];
    std::size_t count_ = 0;
};

template <class T>
constexpr JType ExactJType() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return JType::Int;
    } else if constexpr (std::is_same_v<T, bool>) {
        return JType::Boolean;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return JType::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return JType::Float;
    } else {
        return JType::Double;
    }
}

template <class T>
jvalue PrimitiveJValue(T v) {
    jvalue out{};
    if constexpr (std::is_same_v<T, std::int32_t>) {
        out.i = v;
    } else if constexpr (std::is_same_v<T, bool>) {
        out.z = v ? JNI_TRUE : JNI_FALSE;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out.j = v;
    } else if constexpr (std::is_same_v<T, float>) {
        out.f = v;
    } else {
        out.d = v;
    }
    return out;
}

// Converts argument `index` of declared kind A into values[index].
template <class A, std::size_t N>
void PrepareArgument(JNIEnv* env, const PreparedMethod& method, std::size_t index,
                     PreparedPass<A> arg, jvalue* values, PreparedLocals<N>& locals) {
    const PreparedParam& param = method.params[index];
    constexpr ArgKind kind = PreparedKindOf<A>();
    if constexpr (kind == ArgKind::Text) {
        values[index].l = locals.Keep(ToJavaString(env, arg));
    } else if constexpr (kind == ArgKind::Object) {
        jobject object = arg.Get();
        if (object != nullptr && param.cls != nullptr) {
            const ClassInfo* actual = ClassInfoOf(env, arg);
            if (actual != param.cls) {
                CheckClass(env, object, actual, param.cls, param.lastFit, method, "argument");
            }
        }
        values[index].l = object;
    } else {
        using T = std::remove_cvref_t<A>;
        const jvalue value = PrimitiveJValue<T>(arg);
        if (param.type == ExactJType<T>()) [[likely]] {
            values[index] = value;
        } else if (param.box) {
            values[index].l = locals.Keep(BoxedArgument(env, kind, value));
        } else {
            values[index] = WidenedArgument(kind, value, param.type);
        }
    }
}

inline void ThrowIfPendingFast(JNIEnv* env) {
    if (env->ExceptionCheck()) [[unlikely]]
        ThrowIfPending(env);
}

// The call itself: the exact JNI entry when the result type is the one R names, else the raw
// result converted as by-name calls convert it.
template <class R>
R RunPrepared(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    const bool isStatic = m.type == CallType::Static;
    if constexpr (std::is_void_v<R>) {
        if (m.returnType == JType::Void) {
            isStatic ? env->CallStaticVoidMethodA(m.cls->cls, m.id, values)
                     : env->CallVoidMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return;
        }
    } else if constexpr (std::is_same_v<R, std::int32_t>) {
        if (m.returnType == JType::Int) {
            const jint r = isStatic ? env->CallStaticIntMethodA(m.cls->cls, m.id, values)
                                    : env->CallIntMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return r;
        }
    } else if constexpr (std::is_same_v<R, bool>) {
        if (m.returnType == JType::Boolean) {
            const jboolean r = isStatic ? env->CallStaticBooleanMethodA(m.cls->cls, m.id, values)
                                        : env->CallBooleanMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return r == JNI_TRUE;
        }
    } else if constexpr (std::is_same_v<R, std::int64_t>) {
        if (m.returnType == JType::Long) {
            const jlong r = isStatic ? env->CallStaticLongMethodA(m.cls->cls, m.id, values)
                                     : env->CallLongMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return r;
        }
    } else if constexpr (std::is_same_v<R, float>) {
        if (m.returnType == JType::Float) {
            const jfloat r = isStatic ? env->CallStaticFloatMethodA(m.cls->cls, m.id, values)
                                      : env->CallFloatMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return r;
        }
    } else if constexpr (std::is_same_v<R, double>) {
        if (m.returnType == JType::Double) {
            const jdouble r = isStatic ? env->CallStaticDoubleMethodA(m.cls->cls, m.id, values)
                                       : env->CallDoubleMethodA(target, m.id, values);
            ThrowIfPendingFast(env);
            return r;
        }
    }
    return TakeResult<R>(env, CallPrepared(env, m, target, values), m.what);
}

template <class R, class... A>
R InvokePrepared(const PreparedMethod* m, jobject target, JNIEnv* env, PreparedPass<A>... args) {
    constexpr std::size_t n = sizeof...(A);
    jvalue values[n == 0 ? 1 : n];
    PreparedLocals<n> locals(env);
    std::size_t index = 0;
    (PrepareArgument<A>(env, *m, index++, args, values, locals), ...);
    return RunPrepared<R>(env, *m, target, values);
}

}  // namespace java::detail

// A Java instance method chosen once, by its class, name, the kinds of the parameters and the
// result kind, and then called with typed arguments: no lookup, no argument list, no choice
// per call. Prepare it once (a member or a static of the code that calls it) and call it as
// often as needed, from any thread.
//
//   const PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add("com.example.Adder",
//                                                                    "add");
//   std::int32_t sum = add(adder, 2, 3);
//
// Parameter kinds: std::int32_t, bool, std::int64_t, float, double, std::string_view (text)
// and JObjectRef (any object; overloads that differ only in an object parameter cannot be
// prepared). Result kinds as for JObjectRef::Call. The method is chosen as a by-name call
// with such arguments would choose it; preparing throws JavaError when nothing fits or the
// result kind cannot be given. A call checks the target's class and the classes of object
// arguments (once per class) and throws JavaError for a null target or a wrong class; Java
// exceptions arrive as JavaException, as for by-name calls.
template <class Signature>
class PreparedCall;

template <class R, class... A>
class PreparedCall<R(A...)> {
  public:
    PreparedCall() = default;
    PreparedCall(std::string_view className, std::string_view method)
        : method_(Prepare(java::detail::CallType::Instance, className, method)) {}

    R operator()(const JObjectRef& target, java::detail::PreparedPass<A>... args) const {
        const java::detail::PreparedMethod* m = method_.get();
        if (m == nullptr) [[unlikely]]
            java::detail::NotPrepared();
        jobject object = target.Get();
        if (object == nullptr) [[unlikely]]
            java::detail::NullTarget(*m);
        JNIEnv* env = java::Env();
        const java::detail::ClassInfo* actual = java::detail::ClassInfoOf(env, target);
        if (actual != m->cls) [[unlikely]]
            java::detail::CheckClass(env, object, actual, m->cls, m->lastTarget, *m, "target");
        return java::detail::InvokePrepared<R, A...>(m, object, env, args...);
    }

    explicit operator bool() const noexcept { return method_ != nullptr; }

  private:
    template <class>
    friend class PreparedStaticCall;

    static std::shared_ptr<const java::detail::PreparedMethod> Prepare(java::detail::CallType type,
                                                                       std::string_view className,
                                                                       std::string_view method) {
        static constexpr java::detail::ArgKind kinds[] = {java::detail::PreparedKindOf<A>()...,
                                                          java::detail::ArgKind::Int};
        return java::detail::Prepare(type, className, method, kinds, sizeof...(A),
                                     java::detail::ResultKindOf<R>());
    }

    std::shared_ptr<const java::detail::PreparedMethod> method_;
};

// The same for a static method.
//
//   const PreparedStaticCall<void(std::int32_t)> fire("com.example.Events", "fire");
//   fire(3);
template <class Signature>
class PreparedStaticCall;

template <class R, class... A>
class PreparedStaticCall<R(A...)> {
  public:
    PreparedStaticCall() = default;
    PreparedStaticCall(std::string_view className, std::string_view method)
        : method_(
              PreparedCall<R(A...)>::Prepare(java::detail::CallType::Static, className, method)) {}

    R operator()(java::detail::PreparedPass<A>... args) const {
        const java::detail::PreparedMethod* m = method_.get();
        if (m == nullptr) [[unlikely]]
            java::detail::NotPrepared();
        JNIEnv* env = java::Env();
        return java::detail::InvokePrepared<R, A...>(m, nullptr, env, args...);
    }

    explicit operator bool() const noexcept { return method_ != nullptr; }

  private:
    std::shared_ptr<const java::detail::PreparedMethod> method_;
};

}  // namespace store

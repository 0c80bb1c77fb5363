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

#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store {
namespace java::detail {

// Kinds of prepared parameters and results.
enum class PreparedKind : std::uint8_t { Void, Int, Boolean, Long, Float, Double, Text, Object };

// How a primitive argument reaches its parameter: as it is, widened, or boxed.
enum class PreparedPassing : std::uint8_t { AsIs, ToLong, ToFloat, ToDouble, Boxed };

// One parameter of a prepared method.
struct PreparedParam {
    PreparedPassing passing = PreparedPassing::AsIs;
    const ClassInfo* cls = nullptr;  // an object parameter's class; null when any object fits
    mutable std::atomic<const ClassInfo*> lastFit{nullptr};  // a subclass seen to fit
};

// A method chosen once; shared by the copies of a prepared call.
struct PreparedMethod {
    bool isStatic = false;
    const ClassInfo* cls = nullptr;  // the class it was prepared for
    jclass javaClass = nullptr;      // that class, a reference the bridge keeps for good
    jmethodID id = nullptr;
    bool exactResult = false;     // returns exactly the primitive type the result kind names
    std::uint8_t returnType = 0;  // the Java result type, for the converting path
    std::string what;             // "class.method", for messages
    std::unique_ptr<PreparedParam[]> params;
    std::size_t arity = 0;
    mutable std::atomic<const ClassInfo*> lastTarget{nullptr};  // a subclass seen to fit
};

// Chooses the method as a by-name call with arguments of these kinds would (see
// OverloadResolver.h); an object kind stands for an object of any class, so overloads that
// differ only there are ambiguous. Throws JavaError naming the call when nothing fits, or when
// the declared result can never give the result kind.
std::shared_ptr<const PreparedMethod> Prepare(bool isStatic, std::string_view className,
                                              std::string_view name, const PreparedKind* kinds,
                                              std::size_t count, PreparedKind result);

// The slow sides of a call: a target or an object argument whose class is not the one the
// method was prepared for (checked against Java once per class), a missing handle, a pending
// Java exception (rethrown as JavaException).
void CheckClass(JNIEnv* env, jobject object, const ClassInfo* actual, const ClassInfo* expected,
                std::atomic<const ClassInfo*>& lastFit, const PreparedMethod& method,
                const char* role);
[[noreturn]] void NotPrepared();
[[noreturn]] void NullTarget(const PreparedMethod& method);
void RethrowPending(JNIEnv* env);

// A primitive argument widened for its parameter, or boxed (a local reference the caller
// frees); text as a new java.lang.String (a local reference too).
jvalue PassedArgument(JNIEnv* env, PreparedKind kind, jvalue value, PreparedPassing passing);
jstring PreparedText(JNIEnv* env, std::string_view text);

// Calls the method and converts its result as by-name calls do (unboxing, text, objects).
template <class R>
R ConvertedResult(JNIEnv* env, const PreparedMethod& method, jobject target, const jvalue* values);

template <class A>
constexpr PreparedKind PreparedKindOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_void_v<T>) {
        return PreparedKind::Void;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return PreparedKind::Int;
    } else if constexpr (std::is_same_v<T, bool>) {
        return PreparedKind::Boolean;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return PreparedKind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return PreparedKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return PreparedKind::Double;
    } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::optional<std::string>>) {
        return PreparedKind::Text;
    } else {
        static_assert(std::is_same_v<T, JObjectRef>,
                      "prepared call kinds are int32_t, bool, int64_t, float, double, text "
                      "(std::string_view for parameters, std::optional<std::string> for "
                      "results) and JObjectRef");
        return PreparedKind::Object;
    }
}

// How an argument of declared kind A is passed to the call operator.
template <class A>
using PreparedPass =
    std::conditional_t<PreparedKindOf<A>() == PreparedKind::Text, std::string_view,
                       std::conditional_t<PreparedKindOf<A>() == PreparedKind::Object,
                                          const JObjectRef&, std::remove_cvref_t<A>>>;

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
    constexpr PreparedKind kind = PreparedKindOf<A>();
    if constexpr (kind == PreparedKind::Text) {
        values[index].l = locals.Keep(PreparedText(env, arg));
    } else if constexpr (kind == PreparedKind::Object) {
        jobject object = arg.Get();
        if (object != nullptr && param.cls != nullptr) {
            const ClassInfo* actual = ClassInfoOf(env, arg);
            if (actual != param.cls) {
                CheckClass(env, object, actual, param.cls, param.lastFit, method, "argument");
            }
        }
        values[index].l = object;
    } else {
        const jvalue value = PrimitiveJValue<std::remove_cvref_t<A>>(arg);
        if (param.passing == PreparedPassing::AsIs) [[likely]] {
            values[index] = value;
        } else {
            values[index] = PassedArgument(env, kind, value, param.passing);
            if (param.passing == PreparedPassing::Boxed) locals.Keep(values[index].l);
        }
    }
}

inline void CheckPending(JNIEnv* env) {
    if (env->ExceptionCheck()) [[unlikely]]
        RethrowPending(env);
}

// The call itself: the exact JNI entry when the method returns the primitive type (or void)
// that R names, else the raw result converted as by-name calls convert it.
template <class R>
R RunPrepared(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    if (m.exactResult) {
        const bool s = m.isStatic;
        const jclass c = m.javaClass;
        if constexpr (std::is_void_v<R>) {
            s ? env->CallStaticVoidMethodA(c, m.id, values)
              : env->CallVoidMethodA(target, m.id, values);
            CheckPending(env);
            return;
        } else if constexpr (std::is_same_v<R, std::int32_t>) {
            const jint r = s ? env->CallStaticIntMethodA(c, m.id, values)
                             : env->CallIntMethodA(target, m.id, values);
            CheckPending(env);
            return r;
        } else if constexpr (std::is_same_v<R, bool>) {
            const jboolean r = s ? env->CallStaticBooleanMethodA(c, m.id, values)
                                 : env->CallBooleanMethodA(target, m.id, values);
            CheckPending(env);
            return r == JNI_TRUE;
        } else if constexpr (std::is_same_v<R, std::int64_t>) {
            const jlong r = s ? env->CallStaticLongMethodA(c, m.id, values)
                              : env->CallLongMethodA(target, m.id, values);
            CheckPending(env);
            return r;
        } else if constexpr (std::is_same_v<R, float>) {
            const jfloat r = s ? env->CallStaticFloatMethodA(c, m.id, values)
                               : env->CallFloatMethodA(target, m.id, values);
            CheckPending(env);
            return r;
        } else if constexpr (std::is_same_v<R, double>) {
            const jdouble r = s ? env->CallStaticDoubleMethodA(c, m.id, values)
                                : env->CallDoubleMethodA(target, m.id, values);
            CheckPending(env);
            return r;
        }
    }
    return ConvertedResult<R>(env, m, target, values);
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
        : method_(Prepare(false, className, method)) {}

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

    static std::shared_ptr<const java::detail::PreparedMethod> Prepare(bool isStatic,
                                                                       std::string_view className,
                                                                       std::string_view method) {
        static constexpr java::detail::PreparedKind kinds[] = {java::detail::PreparedKindOf<A>()...,
                                                               java::detail::PreparedKind::Void};
        return java::detail::Prepare(isStatic, className, method, kinds, sizeof...(A),
                                     java::detail::PreparedKindOf<R>());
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
        : method_(PreparedCall<R(A...)>::Prepare(true, className, method)) {}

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

#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniCall.h"
#include "storelayer/platform/java/Kinds.h"

namespace store {
namespace java::detail {

// One parameter of a prepared method. A primitive argument is passed as it is when `type` is
// its own Java type, widened to another primitive `type`, and boxed for Ref.
struct PreparedParam {
    JType type = JType::Ref;
    const ClassInfo* cls = nullptr;  // an object parameter's class; null when any object fits
    mutable std::atomic<const ClassInfo*> lastFit{nullptr};  // a subclass seen to fit
};

// A method chosen once; shared by the copies of a prepared call.
struct PreparedMethod {
    bool isStatic = false;
    const ClassInfo* cls = nullptr;  // the class it was prepared for
    jclass javaClass = nullptr;      // that class, a reference the bridge keeps for good
    jmethodID id = nullptr;
    bool exactResult = false;        // returns exactly the primitive type the result kind names
    JType returnType = JType::Void;  // the Java result type, for the converting path
    std::string what;                // "class.method", for messages
    std::unique_ptr<PreparedParam[]> params;
    std::size_t arity = 0;
    mutable std::atomic<const ClassInfo*> lastTarget{nullptr};  // a subclass seen to fit
};

// Chooses the method as a by-name call with arguments of these kinds would (see
// OverloadResolver.h); an object kind stands for an object of any class, so overloads that
// differ only there are ambiguous. Throws JavaError naming the call when nothing fits, or when
// the declared result can never give the result kind.
std::shared_ptr<const PreparedMethod> Prepare(bool isStatic, std::string_view className,
                                              std::string_view name, const Kind* kinds,
                                              std::size_t count, Kind result);

// The slow sides of a call: a target or an object argument whose class is not the one the
// method was prepared for (checked against Java once per class), a missing handle.
void CheckClass(JNIEnv* env, jobject object, const ClassInfo* actual, const ClassInfo* expected,
                std::atomic<const ClassInfo*>& lastFit, const PreparedMethod& method,
                const char* role);
[[noreturn]] void NotPrepared();
[[noreturn]] void NullTarget(const PreparedMethod& method);

// The box of a primitive argument (a local reference the caller frees); text as a new
// java.lang.String (a local reference too).
jobject PreparedBox(JNIEnv* env, Kind kind, jvalue value);
jstring PreparedText(JNIEnv* env, std::string_view text);

// Calls the method and converts its result as by-name calls do (unboxing, text, objects).
template <class R>
R ConvertedResult(JNIEnv* env, const PreparedMethod& method, jobject target, const jvalue* values);

// How an argument of declared kind A is passed to the call operator.
template <class A>
using PreparedPass = std::conditional_t<
    KindOf<A>() == Kind::Text, std::string_view,
    std::conditional_t<KindOf<A>() == Kind::Object, const JObjectRef&, std::remove_cvref_t<A>>>;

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

// Converts argument `index` of declared kind A into values[index]; inlined like the call.
template <class A, std::size_t N>
[[gnu::always_inline]] inline void PrepareArgument(JNIEnv* env, const PreparedMethod& method,
                                                   std::size_t index, PreparedPass<A> arg,
                                                   jvalue* values, PreparedLocals<N>& locals) {
    const PreparedParam& param = method.params[index];
    constexpr Kind kind = KindOf<A>();
    if constexpr (kind == Kind::Text) {
        values[index].l = locals.Keep(PreparedText(env, arg));
    } else if constexpr (kind == Kind::Object) {
        jobject object = arg.Get();
        if (object != nullptr && param.cls != nullptr) {
            const ClassInfo* actual = ClassInfoOf(env, arg);
            if (actual != param.cls) {
                CheckClass(env, object, actual, param.cls, param.lastFit, method, "argument");
            }
        }
        values[index].l = object;
    } else {
        constexpr JType own = OwnType(kind);
        if (param.type == own) [[likely]] {
            values[index] = JValueAs(arg, own);
        } else if (param.type != JType::Ref) {
            values[index] = JValueAs(arg, param.type);
        } else {
            values[index].l = locals.Keep(PreparedBox(env, kind, JValueAs(arg, own)));
        }
    }
}

// The call itself: the exact JNI entry when the method returns the primitive type (or void)
// that R names, else the raw result converted as by-name calls convert it.
template <class R>
R RunPrepared(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    if constexpr (kTakenAsIs<R>) {
        if (m.exactResult) return CallAsIs<R>(env, m.isStatic, m.javaClass, target, m.id, values);
    }
    return ConvertedResult<R>(env, m, target, values);
}

// Inlined into the call operators, so that a call makes no more calls than Env and the JNI one.
template <class R, class... A>
[[gnu::always_inline]] inline R InvokePrepared(const PreparedMethod* m, jobject target, JNIEnv* env,
                                               PreparedPass<A>... args) {
    constexpr std::size_t n = sizeof...(A);
    jvalue values[n == 0 ? 1 : n];
    PreparedLocals<n> locals(env);
    std::size_t index = 0;
    (PrepareArgument<A>(env, *m, index++, args, values, locals), ...);
    return RunPrepared<R>(env, *m, target, values);
}

// What both prepared calls hold: the method chosen once, or none for a default-made call.
template <bool IsStatic, class R, class... A>
class PreparedHandle {
  public:
    PreparedHandle() = default;
    // Public, as the calls take it over as their own.
    PreparedHandle(std::string_view className, std::string_view method)
        : method_(Prepare(IsStatic, className, method, kKinds, sizeof...(A), KindOf<R>())) {}

    explicit operator bool() const noexcept { return method_ != nullptr; }

  protected:
    // The prepared method; a default-made call throws.
    const PreparedMethod* Method() const {
        const PreparedMethod* m = method_.get();
        if (m == nullptr) [[unlikely]]
            NotPrepared();
        return m;
    }

  private:
    static constexpr Kind kKinds[] = {KindOf<A>()..., Kind::Void};

    std::shared_ptr<const PreparedMethod> method_;
};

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
class PreparedCall<R(A...)> : private java::detail::PreparedHandle<false, R, A...> {
  public:
    R operator()(const JObjectRef& target, java::detail::PreparedPass<A>... args) const {
        const java::detail::PreparedMethod* m = this->Method();
        jobject object = target.Get();
        if (object == nullptr) [[unlikely]]
            java::detail::NullTarget(*m);
        JNIEnv* env = java::Env();
        const java::detail::ClassInfo* actual = java::detail::ClassInfoOf(env, target);
        if (actual != m->cls) [[unlikely]]
            java::detail::CheckClass(env, object, actual, m->cls, m->lastTarget, *m, "target");
        return java::detail::InvokePrepared<R, A...>(m, object, env, args...);
    }

    // PreparedCall(className, method) prepares; a default-made call tests false.
    using java::detail::PreparedHandle<false, R, A...>::PreparedHandle;
    using java::detail::PreparedHandle<false, R, A...>::operator bool;
};

// The same for a static method.
//
//   const PreparedStaticCall<void(std::int32_t)> fire("com.example.Events", "fire");
//   fire(3);
template <class Signature>
class PreparedStaticCall;

template <class R, class... A>
class PreparedStaticCall<R(A...)> : private java::detail::PreparedHandle<true, R, A...> {
  public:
    R operator()(java::detail::PreparedPass<A>... args) const {
        const java::detail::PreparedMethod* m = this->Method();
        JNIEnv* env = java::Env();
        return java::detail::InvokePrepared<R, A...>(m, nullptr, env, args...);
    }

    // PreparedStaticCall(className, method) prepares; a default-made call tests false.
    using java::detail::PreparedHandle<true, R, A...>::PreparedHandle;
    using java::detail::PreparedHandle<true, R, A...>::operator bool;
};

}  // namespace store

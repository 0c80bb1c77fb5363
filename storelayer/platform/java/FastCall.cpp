#include "storelayer/platform/java/FastCall.h"

#include <cstdint>
#include <optional>
#include <string>

#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaCall.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/MethodCache.h"

namespace store::java::detail {
namespace {

constexpr std::size_t kMaxArguments = 8;

// The call this thread made last, checked before the method cache: a loop repeats one call.
// Plain data, so that it needs no guarded initialisation; longer names go to the cache alone.
struct LastCall {
    const ClassInfo* cls = nullptr;
    const Resolution* resolution = nullptr;
    std::uint64_t kinds = 0;  // one letter per argument, packed
    bool exact = false;       // every parameter has the type of its argument's kind
    CallType type{};
    ResultKind result{};
    std::uint8_t arity = 0;
    std::uint8_t nameSize = 0;
    char name[36];
};

constinit thread_local LastCall lastCall{};

inline bool SameName(const LastCall& last, std::string_view name) {
    if (last.nameSize != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (last.name[i] != name[i]) return false;
    }
    return true;
}

bool TakesOwnTypes(const Resolution& r, const char* letters, std::size_t n) {
    if (r.id == nullptr || r.boxes) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (r.params[i].type != KindPrimitive(static_cast<ArgKind>(letters[i] - 'a'))) return false;
    }
    return true;
}

inline void CheckPending(JNIEnv* env) {
    if (env->ExceptionCheck()) [[unlikely]]
        ThrowIfPending(env);
}

// The exact JNI entry for the primitive result kinds whose Java type is the method's own;
// false when the result needs converting.
template <class R>
inline bool CallExact(JNIEnv* env, bool isStatic, jclass cls, jobject target, const Resolution& r,
                      const jvalue* values, FastResult<R>& out) {
    if constexpr (std::is_void_v<R>) {
        if (r.returnType != JType::Void) return false;
        isStatic ? env->CallStaticVoidMethodA(cls, r.id, values)
                 : env->CallVoidMethodA(target, r.id, values);
    } else if constexpr (std::is_same_v<R, std::int32_t>) {
        if (r.returnType != JType::Int) return false;
        out.value = isStatic ? env->CallStaticIntMethodA(cls, r.id, values)
                             : env->CallIntMethodA(target, r.id, values);
    } else if constexpr (std::is_same_v<R, bool>) {
        if (r.returnType != JType::Boolean) return false;
        out.value = (isStatic ? env->CallStaticBooleanMethodA(cls, r.id, values)
                              : env->CallBooleanMethodA(target, r.id, values)) == JNI_TRUE;
    } else if constexpr (std::is_same_v<R, std::int64_t>) {
        if (r.returnType != JType::Long) return false;
        out.value = isStatic ? env->CallStaticLongMethodA(cls, r.id, values)
                             : env->CallLongMethodA(target, r.id, values);
    } else if constexpr (std::is_same_v<R, float>) {
        if (r.returnType != JType::Float) return false;
        out.value = isStatic ? env->CallStaticFloatMethodA(cls, r.id, values)
                             : env->CallFloatMethodA(target, r.id, values);
    } else if constexpr (std::is_same_v<R, double>) {
        if (r.returnType != JType::Double) return false;
        out.value = isStatic ? env->CallStaticDoubleMethodA(cls, r.id, values)
                             : env->CallDoubleMethodA(target, r.id, values);
    } else {
        return false;
    }
    CheckPending(env);
    return true;
}

}  // namespace

template <class R>
FastResult<R> TryFastCall(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
                          std::string_view name, JArgView args) {
    FastResult<R> out;
    const std::size_t n = args.size();
    if (n > kMaxArguments) return out;
    char letters[kMaxArguments];
    jvalue values[kMaxArguments];
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ArgKind kind = KindOf(args[i]);
        if (IsReferenceKind(kind)) return out;
        letters[i] = static_cast<char>('a' + static_cast<int>(kind));
        packed = packed << 8 | static_cast<std::uint8_t>(letters[i]);
        values[i] = PrimitiveValue(args[i], KindPrimitive(kind));
    }
    constexpr ResultKind result = ResultKindOf<R>();
    LastCall& last = lastCall;
    const Resolution* r = nullptr;
    bool exact = false;
    if (last.cls == &info && last.kinds == packed && last.arity == n && last.type == type &&
        last.result == result && SameName(last, name)) [[likely]] {
        r = last.resolution;
        exact = last.exact;
    } else {
        r = FindResolution(&info, type, name, {letters, n}, result);
        if (r == nullptr) return out;
        exact = TakesOwnTypes(*r, letters, n);
        if (name.size() <= sizeof last.name) {
            last.cls = &info;
            last.resolution = r;
            last.kinds = packed;
            last.exact = exact;
            last.type = type;
            last.result = result;
            last.arity = static_cast<std::uint8_t>(n);
            last.nameSize = static_cast<std::uint8_t>(name.size());
            name.copy(last.name, name.size());
        }
    }
    if (!exact) {
        if (r->id == nullptr || r->boxes) return out;
        const Param* params = r->params.data();
        for (std::size_t i = 0; i < n; ++i) values[i] = PrimitiveValue(args[i], params[i].type);
    }
    out.done = true;
    if (type != CallType::Constructor &&
        CallExact<R>(env, type == CallType::Static, info.cls, target, *r, values, out)) {
        return out;
    }
    RawResult raw = RawCall(env, type, info.cls, target, r->id, r->returnType, values);
    CheckPending(env);
    if constexpr (std::is_void_v<R>) {
        TakeResult<void>(env, raw, name);
    } else {
        out.value = TakeResult<R>(env, raw, name);
    }
    return out;
}

#define STORE_INSTANTIATE_FAST_CALL(R)                                                  \
    template FastResult<R> TryFastCall<R>(JNIEnv*, CallType, const ClassInfo&, jobject, \
                                          std::string_view, JArgView);

STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_FAST_CALL)
#undef STORE_INSTANTIATE_FAST_CALL

}  // namespace store::java::detail

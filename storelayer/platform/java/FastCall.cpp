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
    Kind result{};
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
        if (r.params[i].type != OwnType(static_cast<Kind>(letters[i] - 'a'))) return false;
    }
    return true;
}

// The quick way: the resolution of a call whose arguments are all primitives, chosen before
// and needing no boxing, with the arguments converted into `values`; null when the call must
// take the general way. Inlined into each CallByName, so that a repeated call makes no more
// calls than the JNI one.
[[gnu::always_inline]] inline const Resolution* QuickChoice(CallType type, const ClassInfo& info,
                                                            std::string_view name, JArgView args,
                                                            Kind result, jvalue* values) {
    const std::size_t n = args.size();
    if (n > kMaxArguments) return nullptr;
    char letters[kMaxArguments];
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Kind kind = KindOf(args[i]);
        if (IsReferenceKind(kind)) return nullptr;
        letters[i] = static_cast<char>('a' + static_cast<int>(kind));
        packed = packed << 8 | static_cast<std::uint8_t>(letters[i]);
        values[i] = PrimitiveValue(args[i], OwnType(kind));
    }
    LastCall& last = lastCall;
    const Resolution* r = nullptr;
    bool exact = false;
    if (last.cls == &info && last.kinds == packed && last.arity == n && last.type == type &&
        last.result == result && SameName(last, name)) [[likely]] {
        r = last.resolution;
        exact = last.exact;
    } else {
        r = FindResolution(&info, type, name, {letters, n}, result);
        if (r == nullptr) return nullptr;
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
        if (r->id == nullptr || r->boxes) return nullptr;
        const Param* params = r->params.data();
        for (std::size_t i = 0; i < n; ++i) values[i] = PrimitiveValue(args[i], params[i].type);
    }
    return r;
}

}  // namespace

template <class R>
R CallByName(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
             std::string_view name, JArgView args) {
    constexpr Kind result = KindOf<R>();
    jvalue values[kMaxArguments];
    const Resolution* r = QuickChoice(type, info, name, args, result, values);
    if (r == nullptr)
        return TakeResult<R>(env, Invoke(env, type, info, target, name, args, result), name);
    if constexpr (kTakenAsIs<R>) {
        if (type != CallType::Constructor && r->returnType == OwnType(result)) [[likely]] {
            return CallAsIs<R>(env, type == CallType::Static, info.cls, target, r->id, values);
        }
    }
    return CallConverting<R>(env, type, info.cls, target, r->id, r->returnType, values, name);
}

#define STORE_INSTANTIATE_CALL_BY_NAME(R)                                                    \
    template R CallByName<R>(JNIEnv*, CallType, const ClassInfo&, jobject, std::string_view, \
                             JArgView);

STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CALL_BY_NAME)
#undef STORE_INSTANTIATE_CALL_BY_NAME

}  // namespace store::java::detail

#include "storelayer/platform/java/FastCall.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaCall.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/MethodCache.h"
#include "storelayer/platform/java/PreparedCall.h"

namespace store::java::detail {
namespace {

constexpr std::size_t kMaxArguments = 8;

// A name as two words compared at once: for up to 16 characters its first and last 8 (or 4,
// 2, 1: loads that overlap and stay inside the text), which with the length determine the text;
// for a longer one its first 8 and the address of the shared table's copy, compared in full.
struct NameWords {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

constexpr std::size_t kWordedName = 16;

template <class T>
inline std::uint64_t Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline NameWords WordsOf(std::string_view name) {
    const char* p = name.data();
    const std::size_t n = name.size();
    if (n >= 8) return {Load<std::uint64_t>(p), Load<std::uint64_t>(p + n - 8)};
    if (n >= 4) return {Load<std::uint32_t>(p), Load<std::uint32_t>(p + n - 4)};
    if (n >= 2) return {Load<std::uint16_t>(p), Load<std::uint16_t>(p + n - 2)};
    if (n == 1) return {Load<std::uint8_t>(p), 0};
    return {};
}

// One call shape this thread has made, on a cache line of its own: a hit reads this line
// only (and, for two or more object arguments, the shared table's copy of their classes, which
// stays for good).
struct alignas(64) FrontEntry {
    const ClassInfo* cls = nullptr;  // null: a free way
    std::uint64_t letters = 0;       // the argument key's letters, the first argument's highest
    std::uint64_t shape = 0;         // see ShapeOf, and kDirect
    NameWords name;
    // The argument classes: the one class record itself when there is one (most calls with an
    // object argument), so that it is compared on this line; else the shared table's copy.
    const void* classes = nullptr;
    const Resolution* resolution = nullptr;
    jmethodID id = nullptr;  // null: the call takes the general way (nothing fits, or boxing)
};
static_assert(sizeof(FrontEntry) == 64);

// In an entry's shape: the values are passed as they are, and the result taken as it is.
constexpr std::uint64_t kDirect = std::uint64_t{1} << 63;

// The front of the method cache: the shapes this thread calls, in sets of four chosen by a
// hash of the call, so that it scales with the shapes a thread uses (the layer has a few
// dozen by-name call sites; a set met in turn by more shapes than it has ways would send each
// of them to the shared table every time) and answers a repeated call without a lock. A call
// finds its shape in the first way unless its set is shared. 32 KiB, made on a thread's first
// call by name: the many threads that never call by name (the JVM's, the SDK's delivering
// events) carry none of it.
constexpr std::size_t kSetBits = 7;
constexpr std::size_t kWays = 4;

struct Front {
    FrontEntry sets[std::size_t{1} << kSetBits][kWays];
};

// This thread's front, read without a guarded initialisation; null before its first call by
// name, and again once the thread's own have been destroyed at its end.
constinit thread_local Front* front = nullptr;
constinit thread_local bool frontEnded = false;

class FrontOwner {
  public:
    FrontOwner() : front_(std::make_unique<Front>()) { front = front_.get(); }
    ~FrontOwner() {
        front = nullptr;
        frontEnded = true;
    }
    FrontOwner(const FrontOwner&) = delete;
    FrontOwner& operator=(const FrontOwner&) = delete;

  private:
    std::unique_ptr<Front> front_;
};

// The front, made on first use; null on an ending thread, whose calls take the general way.
[[gnu::noinline]] Front* MakeFront() {
    if (frontEnded) return nullptr;
    static thread_local FrontOwner owner;  // destroyed when the thread ends
    return front;
}

inline Front* MyFront() {
    Front* mine = front;
    return mine != nullptr ? mine : MakeFront();
}

// The small parts of a call's key in one word, compared at once.
inline std::uint64_t ShapeOf(CallType type, Kind result, std::string_view name, std::size_t arity,
                             std::size_t classCount) {
    return static_cast<std::uint64_t>(arity) | static_cast<std::uint64_t>(classCount) << 8 |
           static_cast<std::uint64_t>(type) << 16 | static_cast<std::uint64_t>(result) << 24 |
           static_cast<std::uint64_t>(name.size()) << 32;
}

// The set of a call: a hash of the class record's and the name's addresses (a literal name
// has one per call site), the letters and the argument classes. Text at another address with
// the same characters lands elsewhere and is found there, or in the shared table.
inline FrontEntry* SetOf(Front& mine, const ClassInfo* cls, std::string_view name,
                         std::uint64_t letters, std::uint64_t classMix) {
    const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(name.data()) ^
                             reinterpret_cast<std::uintptr_t>(cls) >> 4 ^ letters ^ classMix) *
                            0x9e3779b97f4a7c15ULL;
    return mine.sets[h >> (64 - kSetBits)];
}

// Takes the key's parts one by one: gathered in a struct on the stack, they would be stored
// apart and loaded as one wider word, which stalls the load.
inline bool Matches(const FrontEntry& e, const ClassInfo* cls, std::string_view name,
                    const NameWords& words, std::uint64_t letters, std::uint64_t shape,
                    const ClassInfo* const* classes, std::size_t classCount) {
    if (e.cls != cls || e.letters != letters || (e.shape & ~kDirect) != shape ||
        e.name.head != words.head)
        return false;
    if (name.size() <= kWordedName) [[likely]] {
        if (e.name.tail != words.tail) return false;
    } else {
        const char* copy = reinterpret_cast<const char*>(e.name.tail);
        if (std::memcmp(copy, name.data(), name.size()) != 0) return false;
    }
    if (classCount == 1) return e.classes == classes[0];
    for (std::size_t i = 0; i < classCount; ++i) {
        if (KeyClass(static_cast<const char*>(e.classes), i) != classes[i]) return false;
    }
    return true;
}

// A shape not in the set's first way: found in another, or the shared table's answer, kept as
// the set's newest way (the oldest goes); null when the table has none yet. Out of line, so
// that a hit in the first way runs without its stack frame.
[[gnu::noinline]] const FrontEntry* FrontBeyondFirst(
    FrontEntry* set, const ClassInfo* cls, CallType type, Kind result, std::string_view name,
    const NameWords& words, std::size_t arity, const ClassInfo* const* classes,
    std::size_t classCount, std::uint64_t letters, std::uint64_t shape, bool valuesReady) {
    for (std::size_t way = 1; way < kWays; ++way) {
        if (Matches(set[way], cls, name, words, letters, shape, classes, classCount))
            return &set[way];
    }
    // The letters one by one, the first argument's first: the hit path keeps them packed only.
    char spelled[kMaxArguments];
    for (std::size_t i = 0; i < arity; ++i)
        spelled[i] = static_cast<char>(letters >> (8 * (arity - 1 - i)));
    const CachedResolution cached =
        FindResolution(CallSite{cls, type, result, name}, {spelled, arity, classes, classCount});
    const Resolution* r = cached.resolution;
    if (r == nullptr) return nullptr;
    const bool quick = r->id != nullptr && !r->boxes;
    const bool direct = quick && valuesReady && r->ownTypes && type != CallType::Constructor &&
                        OwnType(result) != JType::Ref && r->returnType == OwnType(result);
    NameWords kept = words;
    if (name.size() > kWordedName) kept.tail = reinterpret_cast<std::uintptr_t>(cached.name);
    for (std::size_t way = kWays - 1; way > 0; --way) set[way] = set[way - 1];
    set[0] = FrontEntry{cls,
                        letters,
                        shape | (direct ? kDirect : 0),
                        kept,
                        classCount == 1 ? static_cast<const void*>(classes[0])
                                        : static_cast<const void*>(cached.classBytes),
                        r,
                        quick ? r->id : nullptr};
    return &set[0];
}

// The quick way's call when some argument needs more than its value (text becomes a String,
// a primitive is widened) or the result is converted.
template <class R>
[[gnu::noinline]] R CallPassing(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
                                std::string_view name, const JArgView& args, const Resolution& r,
                                jvalue* values) {
    constexpr Kind result = KindOf<R>();
    PreparedLocals<kMaxArguments> locals(env);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Kind kind = KindOf(args[i]);
        if (kind == Kind::Text) {
            values[i].l = locals.Keep(ToJavaString(env, *std::get_if<std::string>(&args[i].Get())));
        } else if (!IsReferenceKind(kind) && r.params[i].type != OwnType(kind)) {
            values[i] = PrimitiveValue(args[i], r.params[i].type);
        }
    }
    if constexpr (kTakenAsIs<R>) {
        if (type != CallType::Constructor && r.returnType == OwnType(result)) {
            return CallAsIs<R>(env, type == CallType::Static, info.cls, target, r.id, values);
        }
    }
    return CallConverting<R>(env, type, info.cls, target, r.id, r.returnType, values, name);
}

// The quick way takes calls of up to kMaxArguments arguments of the kinds it passes itself
// (primitives, text, objects and classes; proxies and runnables, whose Java objects are made
// on demand, and int arrays take the general way), looked up in this thread's front. Inlined
// into each kind of call, so that an instance call runs in one frame.
template <class R, CallType kType>
[[gnu::always_inline]] inline R CallQuick(JNIEnv* env, const ClassInfo& info, jobject target,
                                          std::string_view name, const JArgView& args) {
    constexpr Kind result = KindOf<R>();
    const std::size_t n = args.size();
    Front* mine = MyFront();  // read first: its address needs no register kept over the loop
    if (n <= kMaxArguments && mine != nullptr) [[likely]] {
        jvalue values[kMaxArguments];
        const ClassInfo* classes[kMaxArguments];
        std::uint64_t packed = 0;
        std::uint64_t classMix = 0;
        std::size_t classCount = 0;
        bool quick = true;
        bool valuesReady = true;  // every value is in `values` as the method takes it: no text
        for (std::size_t i = 0; i < n; ++i) {
            const JArg::Value& v = args[i].Get();
            const auto kind = static_cast<Kind>(v.index());
            if (kind > Kind::Class) [[unlikely]] {
                quick = false;
                break;
            }
            bool null = false;
            if (kind < Kind::Text) [[likely]] {
                values[i] = args[i].PrimitiveWord();
            } else if (kind == Kind::Text) {
                valuesReady = false;
            } else if (kind == Kind::Object) {
                const JObjectRef& object = *std::get_if<JObjectRef>(&v);
                values[i].l = object.Get();
                null = values[i].l == nullptr;
                if (!null) {
                    const ClassInfo* argClass = ClassInfoOf(env, object);
                    classes[classCount++] = argClass;
                    classMix = classMix * 31 + reinterpret_cast<std::uintptr_t>(argClass);
                }
            } else {
                values[i].l = std::get_if<JClassRef>(&v)->Get();
                null = values[i].l == nullptr;
            }
            packed = packed << 8 | static_cast<unsigned char>(ArgumentKey::Letter(kind, null));
        }
        if (quick) [[likely]] {
            const ClassInfo* cls = &info;
            const std::uint64_t shape = ShapeOf(kType, result, name, n, classCount);
            const NameWords words = WordsOf(name);
            FrontEntry* set = SetOf(*mine, cls, name, packed, classMix);
            const FrontEntry* e = nullptr;
            if (Matches(set[0], cls, name, words, packed, shape, classes, classCount)) [[likely]]
                e = &set[0];
            else
                e = FrontBeyondFirst(set, cls, kType, result, name, words, n, classes, classCount,
                                     packed, shape, valuesReady);
            if (e != nullptr && e->id != nullptr) [[likely]] {
                if constexpr (kTakenAsIs<R>) {
                    if (e->shape & kDirect) [[likely]]
                        return CallAsIs<R>(env, kType == CallType::Static, info.cls, target, e->id,
                                           values);
                }
                return CallPassing<R>(env, kType, info, target, name, args, *e->resolution, values);
            }
            if (e != nullptr) {
                // Chosen before, for the general way (boxing, or nothing fits): no second lookup.
                return TakeResult<R>(
                    env, Invoke(env, kType, info, target, name, args, result, e->resolution), name);
            }
        }
    }
    return TakeResult<R>(env, Invoke(env, kType, info, target, name, args, result), name);
}

}  // namespace

template <class R>
R CallStaticByName(JNIEnv* env, const ClassInfo& info, std::string_view name,
                   const JArgView& args) {
    return CallQuick<R, CallType::Static>(env, info, nullptr, name, args);
}

JObjectRef NewByName(JNIEnv* env, const ClassInfo& info, const JArgView& args) {
    return CallQuick<JObjectRef, CallType::Constructor>(env, info, nullptr, "<init>", args);
}

#define STORE_INSTANTIATE_CALL_STATIC(R) \
    template R CallStaticByName<R>(JNIEnv*, const ClassInfo&, std::string_view, const JArgView&);

STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CALL_STATIC)
#undef STORE_INSTANTIATE_CALL_STATIC

}  // namespace store::java::detail

namespace store {

// An instance call by name in one frame: the handle's checks, then the quick way.
template <class R>
R JObjectRef::Call(std::string_view method, JArgView args) const {
    if (object_ == nullptr) [[unlikely]]
        java::detail::NullObject(method);
    JNIEnv* env = java::Env();
    return java::detail::CallQuick<R, java::detail::CallType::Instance>(
        env, *java::detail::ClassInfoOf(env, *this), object_, method, args);
}

#define STORE_INSTANTIATE_CALL(R) template R JObjectRef::Call<R>(std::string_view, JArgView) const;

STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CALL)
#undef STORE_INSTANTIATE_CALL

}  // namespace store

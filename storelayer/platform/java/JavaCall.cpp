/*
 * Carries out a Java call from a method name and native arguments, and turns what Java returns
 * into a C++ value. Invoke first makes Java references for the arguments, because their null state
 * and classes help decide the overload, then takes a Resolution from the cache or the resolver,
 * fills the jvalue array and calls through RawCall. TakeResult converts the raw result and
 * disposes of its local reference. CallConverting enters at RawCall for callers that already have
 * a method ID and values. A pending Java exception has to be handled between the call and the
 * conversion.
 */
#include "storelayer/platform/java/JavaCall.h"

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/MethodCache.h"
#include "storelayer/platform/java/OverloadResolver.h"

namespace store::java::detail {
namespace {

constexpr std::size_t kInline = 8;

// Storage for a call's arguments without touching the heap for short lists.
template <class T>
class SmallBuffer {
  public:
    // Eight elements still fit in inline_; with nine, data_ points into heap_ instead. Inline
    // slots of plain types start with indeterminate values, so a user has to write each slot
    // before reading it.
    explicit SmallBuffer(std::size_t n) : data_(inline_) {
        if (n > kInline) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    // data_ may point into the object itself, so a member-wise copy would keep using the source's
    // storage.
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;
    T* data() { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }

  private:
    T inline_[kInline];  // written before read: no zeroing
    T* data_;
    std::vector<T> heap_;
};

// What a call holds until it ends, made only when added, without touching the heap for the
// first few.
template <class T>
class SmallList {
  public:
    SmallList() = default;
    ~SmallList() {
        // Only slots that Add has filled hold a T; overflow_ destroys its own elements.
        for (std::size_t i = 0; i < inlineCount_; ++i) std::destroy_at(Inline(i));
    }
    // A member-wise copy would duplicate the raw bytes of live values, and both destructors would
    // then destroy them.
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    // The added value; valid until the next Add.
    T& Add(T value) {
        // The ninth and later values go to the vector, whose growth may move them; that is why a
        // returned reference is promised only until the next Add.
        if (inlineCount_ == kInline) return overflow_.emplace_back(std::move(value));
        T* added = ::new (static_cast<void*>(Inline(inlineCount_))) T(std::move(value));
        // Counted only after construction succeeded, so a throwing constructor leaves no slot for
        // the destructor to destroy by mistake.
        ++inlineCount_;
        return *added;
    }

  private:
    T* Inline(std::size_t i) {
        return std::launder(reinterpret_cast<T*>(storage_ + i * sizeof(T)));
    }

    alignas(T) unsigned char storage_[kInline * sizeof(T)];
    std::size_t inlineCount_ = 0;
    std::vector<T> overflow_;
};

// The Java objects that reference-kind arguments pass, the classes of object and proxy
// arguments, and the locals made for them; all locals are deleted when the call ends, also
// when converting a later argument throws.
class ArgumentRefs {
  public:
    ArgumentRefs(JNIEnv* env, JArgView args)
        : env_(env), refs_(args.size()), classes_(args.size()) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // The buffer is not zeroed for short lists, and Make sets a class only for some
            // arguments, so the slot is cleared first.
            classes_[i] = nullptr;
            // Primitives get null here and are boxed later, only if the chosen method takes a
            // reference in that place. Should Make throw, the members are already constructed and
            // release what earlier arguments made.
            refs_[i] = IsReferenceKind(KindOf(args[i])) ? Make(i, args[i]) : nullptr;
        }
    }
    ArgumentRefs(const ArgumentRefs&) = delete;
    ArgumentRefs& operator=(const ArgumentRefs&) = delete;

    const jobject* data() { return refs_.data(); }
    jobject operator[](std::size_t i) { return refs_[i]; }
    // The run-time class of a non-null object or proxy argument, else null.
    const ClassInfo* ClassAt(std::size_t i) { return classes_[i]; }
    // Boxes a primitive argument for a reference parameter.
    jobject Box(const JArg& arg);

  private:
    // Hands the local to owned_ and returns the bare handle, which is valid only as long as this
    // ArgumentRefs lives.
    jobject Own(jobject local) {
        owned_.Add(LocalRef<jobject>(env_, local));
        return local;
    }
    jobject Make(std::size_t i, const JArg& arg);
    // A Java object an argument made, held until the call ends.
    const JObjectRef& Keep(JObjectRef object) { return keep_.Add(std::move(object)); }

    JNIEnv* env_;
    SmallBuffer<jobject> refs_;
    SmallBuffer<const ClassInfo*> classes_;
    SmallList<LocalRef<jobject>> owned_;  // only text, int[] and boxed arguments make locals
    SmallList<JObjectRef> keep_;          // Java objects of proxies and runnables
};

jobject ArgumentRefs::Make(std::size_t i, const JArg& arg) {
    const ClassInfo*& cls = classes_[i];
    const auto& v = arg.Get();
    switch (KindOf(arg)) {
        case Kind::Text:
            return Own(ToJavaString(env_, std::get<std::string>(v)));
        case Kind::Object: {
            const auto& object = std::get<JObjectRef>(v);
            // A none handle has no class to look up; it passes Java null and leaves the class
            // null.
            if (object) cls = ClassInfoOf(env_, object);
            return object.Get();
        }
        case Kind::Class:
            return std::get<JClassRef>(v).Get();
        case Kind::Proxy: {
            const auto& proxy = std::get<std::shared_ptr<JInterfaceProxy>>(v);
            if (!proxy) return nullptr;
            // JavaObject returns a handle by value. Without Keep its global reference would be
            // released before the Java call uses it.
            const JObjectRef& object = Keep(proxy->JavaObject());
            cls = ClassInfoOf(env_, object);
            return object.Get();
        }
        case Kind::Runnable: {
            const auto& runnable = std::get<std::shared_ptr<JRunnable>>(v);
            if (!runnable) return nullptr;
            return Keep(runnable->JavaObject()).Get();  // always the bridge's runnable class
        }
        case Kind::IntArray: {
            const auto& ints = std::get<std::vector<std::int32_t>>(v);
            jintArray array = env_->NewIntArray(static_cast<jsize>(ints.size()));
            // A failed NewIntArray returns null with an exception pending, so this check must come
            // before the array is filled.
            ThrowIfPending(env_);
            Own(array);
            env_->SetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()), ints.data());
            return array;
        }
        default:
            return nullptr;
    }
}

jobject ArgumentRefs::Box(const JArg& arg) {
    const Kind kind = KindOf(arg);
    // The value is read as the argument's own type, because NewBox picks the union member by the
    // same kind. An Int argument thus becomes an Integer, whatever reference type the parameter
    // has.
    return Own(NewBox(env_, kind, PrimitiveValue(arg, OwnType(kind))));
}

}  // namespace

// `value` must have been written through the member that belongs to `kind`. Kinds that are not
// primitive give null. The box is a local reference that the caller has to release.
jobject NewBox(JNIEnv* env, Kind kind, jvalue value) {
    const JniCache& c = Cache();
    jobject box = nullptr;
    switch (kind) {
        case Kind::Int:
            box = env->CallStaticObjectMethod(c.integerClass, c.integerValueOf, value.i);
            break;
        case Kind::Boolean:
            box = env->CallStaticObjectMethod(c.booleanClass, c.booleanValueOf, value.z);
            break;
        case Kind::Long:
            box = env->CallStaticObjectMethod(c.longClass, c.longValueOf, value.j);
            break;
        case Kind::Float:
            // A float passed through C varargs is promoted to double in any case; the cast only
            // spells that out.
            box = env->CallStaticObjectMethod(c.floatClass, c.floatValueOf,
                                              static_cast<jdouble>(value.f));
            break;
        case Kind::Double:
            box = env->CallStaticObjectMethod(c.doubleClass, c.doubleValueOf, value.d);
            break;
        default:
            break;
    }
    ThrowIfPending(env);
    return box;
}

// Leaves a Java exception pending and does not look for one, so the caller must check before using
// the result or making ordinary JNI calls. An object result is a local reference that the caller
// owns.
RawResult RawCall(JNIEnv* env, CallType type, jclass cls, jobject target, jmethodID id,
                  JType returnType, const jvalue* values) {
    RawResult raw;
    // A constructor's result is the new object, so returnType is ignored and the result is marked
    // as a reference.
    if (type == CallType::Constructor) {
        raw.type = JType::Ref;
        raw.value.l = env->NewObjectA(cls, id, values);
        return raw;
    }
    raw.type = returnType;
    const bool isStatic = type == CallType::Static;
    // Turns the run-time type into a template argument, which selects both the JNI call and the
    // union member that receives its result. Void has no such member, so nothing is stored for it.
    WithJType(returnType, [&]<JType T>(JTypeConstant<T>) {
        if constexpr (T == JType::Void) {
            CallJava<T>(env, isStatic, cls, target, id, values);
        } else {
            raw.value.*JniEntry<T>::field = CallJava<T>(env, isStatic, cls, target, id, values);
        }
    });
    return raw;
}

namespace {

// The resolution for the arguments: cached, or made and remembered.
const Resolution* Choose(JNIEnv* env, CallType type, const ClassInfo& info, std::string_view name,
                         JArgView args, ArgumentRefs& refs, Kind result) {
    const std::size_t n = args.size();
    SmallBuffer<char> letters(n);
    SmallBuffer<const ClassInfo*> classes(n);
    // The key points into the two buffers above, so it can be used only until this function
    // returns.
    ArgumentKey key{letters.data(), n, classes.data(), 0};
    for (std::size_t i = 0; i < n; ++i) {
        const Kind kind = KindOf(args[i]);
        // A primitive also has a null entry in refs, so the kind is tested first; only a reference
        // argument may count as null.
        letters[i] = ArgumentKey::Letter(kind, IsReferenceKind(kind) && refs[i] == nullptr);
        // Classes are packed without gaps. For the arguments (int, text, object) only the object
        // has one, so it lands in classes[0] and classCount is 1.
        if (const ClassInfo* argClass = refs.ClassAt(i)) classes[key.classCount++] = argClass;
    }
    const CallSite site{&info, type, result, name};
    if (const Resolution* r = FindResolution(site, key).resolution) return r;
    // The key holds all that decides the choice, so a miss is remembered too.
    return StoreResolution(site, key, Resolve(env, type, info.cls, name, args, refs.data(), result))
        .resolution;
}

}  // namespace

// With `known` given, no choice is made and the arguments are not matched again, so it must come
// from a resolution that fits this class, name and these argument kinds.
RawResult Invoke(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
                 std::string_view name, JArgView args, Kind result, const Resolution* known) {
    const jclass cls = info.cls;
    // Declared ahead of the call and destroyed after it, so the references in `values` stay valid
    // while Java runs.
    ArgumentRefs refs(env, args);
    const Resolution* r =
        known != nullptr ? known : Choose(env, type, info, name, args, refs, result);
    // A resolution without an ID is a remembered failure; its stored text is thrown again on each
    // such call.
    if (r->id == nullptr) throw JavaError(r->error);

    SmallBuffer<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Param& p = r->params[i];
        // The parameter decides the form. For the arguments (7, "a"), a method taking (long,
        // String) gets 7 as a long and the string made earlier; one taking (Object, String) gets a
        // new Integer for the 7.
        if (p.type != JType::Ref) {
            values[i] = PrimitiveValue(args[i], p.type);
        } else if (p.box) {
            values[i].l = refs.Box(args[i]);
        } else {
            values[i].l = refs[i];
        }
    }
    RawResult raw = RawCall(env, type, cls, target, r->id, r->returnType, values.data());
    // After a Java exception the raw result means nothing, so it must not reach TakeResult.
    ThrowIfPending(env);
    return raw;
}

namespace {

[[noreturn]] void NullResult(std::string_view what, const char* kind) {
    throw JavaError(std::string(what) + " gave null where " + kind + " was expected");
}

// The object must be non-null and its local reference still alive, because its class is read for
// the message.
[[noreturn]] void WrongBox(JNIEnv* env, jobject object, std::string_view what, const char* kind) {
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    throw JavaError(std::string(what) + " gave a " + ClassNameOf(env, cls.get()) + " where " +
                    kind + " was expected");
}

// The primitive type of an object result's box (Void for no number box); the kind T takes
// only boxes whose values all convert exactly (a Long for double only when its value does).
JType BoxOf(JNIEnv* env, jobject object) {
    const JniCache& c = Cache();
    const std::pair<jclass, JType> boxes[] = {
        {c.integerClass, JType::Int}, {c.longClass, JType::Long},   {c.doubleClass, JType::Double},
        {c.floatClass, JType::Float}, {c.shortClass, JType::Short}, {c.byteClass, JType::Byte},
    };
    // These box classes are final, so at most one can match and the order does not affect the
    // answer. A Boolean, Character or String falls through to Void.
    for (const auto& [cls, box] : boxes) {
        if (env->IsInstanceOf(object, cls)) return box;
    }
    return JType::Void;
}

// An int takes Byte, Short and Integer boxes, a long also Long. Void is accepted for no T, so an
// object that is no number box ends in WrongBox. A Long passes for double here, but Unbox still
// has to look at its value.
template <class T>
bool Accepts(JType box) {
    const bool small = box == JType::Byte || box == JType::Short || box == JType::Int;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return small;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return small || box == JType::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return small || box == JType::Float;
    } else {
        return small || box == JType::Long || box == JType::Float || box == JType::Double;
    }
}

template <class T>
T Unbox(JNIEnv* env, jobject object, std::string_view what, const char* kind) {
    // Takes over the local reference before any check, so it is deleted on each way out, including
    // the throws.
    LocalRef<jobject> held(env, object);
    if (object == nullptr) NullResult(what, kind);
    const JType box = BoxOf(env, object);
    if (!Accepts<T>(box)) WrongBox(env, object, what, kind);
    const JniCache& c = Cache();
    T value{};
    // Only T of long or double gets here with a Long box, since Accepts has refused it for int and
    // float.
    if (box == JType::Long) {
        const jlong v = env->CallLongMethod(object, c.numberLongValue);
        ThrowIfPending(env);
        value = static_cast<T>(v);
        // The range test goes first because casting a double outside jlong's range is undefined:
        // 2^63 - 1 rounds up to 2^63 and is refused there. Inside the range the round trip
        // decides: 2^53 + 1 becomes 2^53 as a double, differs when cast back and is refused, while
        // 2^53 itself passes.
        if constexpr (std::is_same_v<T, double>) {
            // Beyond 2^53 a long may not have an exact double.
            const bool exact = value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
                               static_cast<jlong>(value) == v;
            if (!exact) WrongBox(env, object, what, kind);
        }
        return value;
    }
    // The boxes left for an integer T are Byte, Short and Integer, so intValue loses nothing.
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
        value = static_cast<T>(env->CallIntMethod(object, c.numberIntValue));
    } else if constexpr (std::is_same_v<T, float>) {
        value = env->CallFloatMethod(object, c.numberFloatValue);
    } else {
        value = env->CallDoubleMethod(object, c.numberDoubleValue);
    }
    ThrowIfPending(env);
    return value;
}

// An object result goes through Unbox, a primitive number is converted by a plain cast. Void and
// boolean results throw, and neither leaves a local reference to delete.
template <class T>
T Numeric(JNIEnv* env, const RawResult& raw, std::string_view what, const char* kind) {
    return WithJType(raw.type, [&]<JType J>(JTypeConstant<J>) -> T {
        if constexpr (J == JType::Ref) {
            return Unbox<T>(env, raw.value.l, what, kind);
        } else if constexpr (J == JType::Void || J == JType::Boolean) {
            throw JavaError(std::string(what) + " gave no " + kind);
        } else {
            return static_cast<T>(raw.value.*JniEntry<J>::field);
        }
    });
}

}  // namespace

template <>
void TakeResult<void>(JNIEnv* env, RawResult raw, std::string_view) {
    // Even an ignored object has to be deleted: a native thread that does not return to Java would
    // otherwise pile up local references.
    if (raw.type == JType::Ref && raw.value.l != nullptr) env->DeleteLocalRef(raw.value.l);
}

template <>
std::int32_t TakeResult<std::int32_t>(JNIEnv* env, RawResult raw, std::string_view what) {
    return Numeric<std::int32_t>(env, raw, what, "int");
}

template <>
std::int64_t TakeResult<std::int64_t>(JNIEnv* env, RawResult raw, std::string_view what) {
    return Numeric<std::int64_t>(env, raw, what, "long");
}

template <>
float TakeResult<float>(JNIEnv* env, RawResult raw, std::string_view what) {
    return Numeric<float>(env, raw, what, "float");
}

template <>
double TakeResult<double>(JNIEnv* env, RawResult raw, std::string_view what) {
    return Numeric<double>(env, raw, what, "double");
}

template <>
bool TakeResult<bool>(JNIEnv* env, RawResult raw, std::string_view what) {
    // Past this line the result is read as a reference, so the method must return either a
    // primitive boolean or an object.
    if (raw.type == JType::Boolean) return raw.value.z == JNI_TRUE;
    const JniCache& c = Cache();
    jobject object = raw.value.l;
    LocalRef<jobject> held(env, object);
    if (object == nullptr) NullResult(what, "boolean");
    // Numbers are not taken as truth values: an Integer 1 throws instead of giving true.
    if (!env->IsInstanceOf(object, c.booleanClass)) WrongBox(env, object, what, "boolean");
    const bool value = env->CallBooleanMethod(object, c.booleanBooleanValue) == JNI_TRUE;
    ThrowIfPending(env);
    return value;
}

template <>
std::optional<std::string> TakeResult<std::optional<std::string>>(JNIEnv* env, RawResult raw,
                                                                  std::string_view what) {
    LocalRef<jobject> held(env, raw.value.l);
    if (raw.value.l == nullptr) return std::nullopt;
    // The cast to jstring below checks nothing, and JNI string functions require a real String, so
    // other text-like objects such as a StringBuilder are refused.
    if (!env->IsInstanceOf(raw.value.l, Cache().stringClass)) {
        LocalRef<jclass> cls(env, env->GetObjectClass(raw.value.l));
        throw JavaError(std::string(what) + " gave a " + ClassNameOf(env, cls.get()) +
                        " where text was expected");
    }
    return FromJavaString(env, static_cast<jstring>(raw.value.l));
}

template <>
JObjectRef TakeResult<JObjectRef>(JNIEnv* env, RawResult raw, std::string_view) {
    // FromLocal takes over the local reference, so no LocalRef may hold it here as well; a second
    // delete would follow.
    return JObjectRef::FromLocal(env, raw.value.l);
}

// Does no overload choice and no argument conversion: `values` must already match the method's
// parameters, and the references in it must stay valid until the call returns. `what` is used only
// in error messages.
template <class R>
R CallConverting(JNIEnv* env, CallType type, jclass cls, jobject target, jmethodID id,
                 JType returnType, const jvalue* values, std::string_view what) {
    RawResult raw = RawCall(env, type, cls, target, id, returnType, values);
    // Must come before TakeResult, which makes JNI calls that are not allowed while an exception
    // is pending.
    CheckPending(env);
    return TakeResult<R>(env, raw, what);
}

#define STORE_INSTANTIATE_CONVERTING(R)                                                \
    template R CallConverting<R>(JNIEnv*, CallType, jclass, jobject, jmethodID, JType, \
                                 const jvalue*, std::string_view);
STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CONVERTING)
#undef STORE_INSTANTIATE_CONVERTING

void RethrowPending(JNIEnv* env) {
    ThrowIfPending(env);
}

}  // namespace store::java::detail

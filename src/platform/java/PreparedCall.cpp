#include "platform/java/PreparedCall.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/JArg.h"
#include "platform/java/JniRuntime.h"
#include "platform/java/LocalRef.h"
#include "platform/java/OverloadResolver.h"

namespace store::java::detail {
namespace {

// The call as a developer reads it: "com.example.Adder.add(int, object)".
std::string CallText(std::string_view className, std::string_view name, const ArgKind* kinds,
                     std::size_t count, const char* objectWord) {
    std::string text = std::string(className) + "." + std::string(name) + "(";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += kinds[i] == ArgKind::Object ? objectWord : KindName(kinds[i]);
    }
    return text + ")";
}

// The resolver names stand-in object arguments "null"; a prepared call has none.
std::string Described(std::string error, std::string_view className, std::string_view name,
                      const ArgKind* kinds, std::size_t count) {
    // Rebuilds the call text with the resolver's word for objects, so that f(int, null) inside the
    // error becomes f(int, object). The spelling has to match the resolver's exactly; if it is not
    // found, the error keeps its wording and only gains the prefix.
    const std::string resolverText = CallText(className, name, kinds, count, "null");
    const std::size_t at = error.find(resolverText);
    if (at != std::string::npos) {
        error.replace(at, resolverText.size(), CallText(className, name, kinds, count, "object"));
    }
    return "cannot prepare: " + error;
}

// The declared classes of the method's parameters.
LocalRef<jobjectArray> ParameterClasses(JNIEnv* env, const ClassInfo& cls, jmethodID id,
                                        bool isStatic) {
    const JniCache& c = Cache();
    LocalRef<jobject> method(env, env->ToReflectedMethod(cls.cls, id, isStatic));
    // Checked before the next step because JNI does not allow ordinary calls while a Java
    // exception is pending.
    ThrowIfPending(env);
    LocalRef<jobjectArray> types(env, static_cast<jobjectArray>(env->CallObjectMethod(
                                          method.get(), c.methodGetParameterTypes)));
    ThrowIfPending(env);
    return types;
}

// Whether an object of the declared result class may be converted to the kind: some box
// that converts exactly (as a result is unboxed) or String for text must be of that class.
bool ResultClassFits(JNIEnv* env, jclass declared, ResultKind result) {
    // This only rules out the impossible. For Int, a method declared to return Number passes
    // because Integer is assignable to Number, while one declared to return String fails. A
    // declared Object passes for every kind, although a particular result may still turn out to be
    // of another class.
    const JniCache& c = Cache();
    const auto any = [&](std::initializer_list<jclass> classes) {
        for (jclass cls : classes) {
            if (env->IsAssignableFrom(cls, declared)) return true;
        }
        return false;
    };
    switch (result) {
        case ResultKind::Int:
            return any({c.integerClass, c.shortClass, c.byteClass});
        case ResultKind::Long:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass});
        case ResultKind::Float:
            return any({c.integerClass, c.shortClass, c.byteClass, c.floatClass});
        case ResultKind::Double:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass, c.floatClass,
                        c.doubleClass});
        case ResultKind::Boolean:
            return any({c.booleanClass});
        case ResultKind::Text:
            return any({c.stringClass});
        // The remaining kinds have no box class to look for, so nothing is ruled out here.
        default:
            return true;
    }
}

}  // namespace

std::shared_ptr<const PreparedMethod> Prepare(CallType type, std::string_view className,
                                              std::string_view name, const ArgKind* kinds,
                                              std::size_t count, ResultKind result) {
    JNIEnv* env = Env();
    const JniCache& c = Cache();
    // The prepared method keeps this raw pointer, so the class info has to outlive every copy of
    // the prepared call.
    const ClassInfo* info = LoadClassInfo(env, className);

    // Stand-in arguments of the kinds: zeros; an empty text, which must be a real String to
    // fit String parameters only; and null for objects, which fits any reference parameter.
    bool anyText = false;
    bool anyObject = false;
    for (std::size_t i = 0; i < count; ++i) {
        anyText = anyText || kinds[i] == ArgKind::Text;
        anyObject = anyObject || kinds[i] == ArgKind::Object;
    }
    // Made only when some parameter is text, and held here because refs borrows the reference
    // until Resolve has returned.
    LocalRef<jstring> emptyText(env, anyText ? ToJavaString(env, "") : nullptr);
    JArgs args;
    args.reserve(count);
    // Runs parallel to args: refs[i] belongs to args[i], and stays null for primitives and
    // objects. With kinds (Int, Text), refs is {null, emptyText}.
    std::vector<jobject> refs(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        switch (kinds[i]) {
            case ArgKind::Int:
                args.emplace_back(std::int32_t{0});
                break;
            case ArgKind::Boolean:
                args.emplace_back(false);
                break;
            case ArgKind::Long:
                args.emplace_back(std::int64_t{0});
                break;
            case ArgKind::Float:
                args.emplace_back(0.0f);
                break;
            case ArgKind::Double:
                args.emplace_back(0.0);
                break;
            case ArgKind::Text:
                args.emplace_back(std::string());
                refs[i] = emptyText.get();
                break;
            default:
                args.emplace_back(JObjectRef());
                break;
        }
    }
    const std::unique_ptr<Resolution> r =
        Resolve(env, type, info->cls, name, args, refs.data(), result);
    // A null id is how the resolver reports a miss, with the reason in error.
    if (r->id == nullptr) throw JavaError(Described(r->error, className, name, kinds, count));

    const bool isStatic = type == CallType::Static;
    // Only a reference result needs this look at the declared class, and Object accepts any
    // reference. Checking now makes an impossible pairing fail while preparing instead of at a
    // later call.
    if (r->returnType == JType::Ref && result != ResultKind::Object) {
        LocalRef<jobject> reflected(env, env->ToReflectedMethod(info->cls, r->id, isStatic));
        ThrowIfPending(env);
        LocalRef<jclass> declared(env, static_cast<jclass>(env->CallObjectMethod(
                                           reflected.get(), c.methodGetReturnType)));
        ThrowIfPending(env);
        if (!ResultClassFits(env, declared.get(), result)) {
            throw JavaError("cannot prepare: " + CallText(className, name, kinds, count, "object") +
                            " gives a " + ClassNameOf(env, declared.get()) +
                            ", which cannot give " + ResultKindName(result));
        }
    }

    auto method = std::make_shared<PreparedMethod>();
    method->type = type;
    method->cls = info;
    method->id = r->id;
    method->returnType = r->returnType;
    method->what = std::string(className) + "." + std::string(name);
    method->arity = count;
    // PreparedParam holds an atomic and so cannot be copied or moved; the array gets its final
    // size at once and is filled in place. A method without parameters still gets one unused
    // element.
    method->params = std::make_unique<PreparedParam[]>(count == 0 ? 1 : count);
    for (std::size_t i = 0; i < count; ++i) {
        // Copied out because the resolution is freed when this function returns.
        method->params[i].type = r->params[i].type;
        method->params[i].box = r->params[i].box;
    }
    // Reading the parameter classes costs reflection calls, so it is skipped when no argument is
    // an object.
    if (anyObject) {
        const auto types = ParameterClasses(env, *info, r->id, isStatic);
        for (std::size_t i = 0; i < count; ++i) {
            if (kinds[i] != ArgKind::Object) continue;
            LocalRef<jclass> declared(env, static_cast<jclass>(env->GetObjectArrayElement(
                                               types.get(), static_cast<jsize>(i))));
            ThrowIfPending(env);
            // A parameter declared as Object keeps a null cls, which tells PrepareArgument to skip
            // the class check for it.
            if (!env->IsSameObject(declared.get(), c.objectClass)) {
                method->params[i].cls = InternClass(env, declared.get());
            }
        }
    }
    return method;
}

// Callers come here with a non-null object whose class is not the expected one itself. The last
// class that passed is remembered, so a run of the same subclass asks Java once, while two
// subclasses taking turns ask again at each change. A class that fails is never stored. Threads
// may overwrite each other's entry without harm, since any stored class has passed the check.
void CheckClass(JNIEnv* env, jobject object, const ClassInfo* actual, const ClassInfo* expected,
                std::atomic<const ClassInfo*>& lastFit, const PreparedMethod& method,
                const char* role) {
    if (lastFit.load(std::memory_order_acquire) == actual) return;
    if (env->IsInstanceOf(object, expected->cls)) {
        lastFit.store(actual, std::memory_order_release);
        return;
    }
    throw JavaError(method.what + ": the " + role + " is a " + ClassNameOf(env, actual->cls) +
                    ", not a " + ClassNameOf(env, expected->cls));
}

// Reached when a default-constructed call is invoked.
void NotPrepared() {
    throw JavaError("call of a Java method that was not prepared");
}

void NullTarget(const PreparedMethod& method) {
    throw JavaError("null Java object: cannot call " + method.what);
}

// Integers travel in integral and floating values in wide, so a long never passes through double.
// An Int 7 for a Double parameter sets integral to 7 and comes out as 7.0 in out.d.
jvalue WidenedArgument(ArgKind kind, jvalue value, JType to) {
    double wide = 0;
    std::int64_t integral = 0;
    const bool isIntegral = kind == ArgKind::Int || kind == ArgKind::Long;
    switch (kind) {
        case ArgKind::Int:
            integral = value.i;
            break;
        case ArgKind::Long:
            integral = value.j;
            break;
        case ArgKind::Float:
            wide = value.f;
            break;
        default:
            wide = value.d;
            break;
    }
    jvalue out{};
    switch (to) {
        case JType::Long:
            out.j = integral;
            break;
        case JType::Float:
            // Converting straight from the integer rounds once; going through double first could
            // round a large long twice.
            out.f = isIntegral ? static_cast<jfloat>(integral) : static_cast<jfloat>(wide);
            break;
        case JType::Double:
            out.d = isIntegral ? static_cast<jdouble>(integral) : wide;
            break;
        default:
            out = value;  // the resolver widens only to long, float and double
            break;
    }
    return out;
}

// Uses the cached valueOf methods. PrepareArgument hands the returned reference to PreparedLocals,
// which deletes it when the call ends.
jobject BoxedArgument(JNIEnv* env, ArgKind kind, jvalue value) {
    const JniCache& c = Cache();
    jobject box = nullptr;
    switch (kind) {
        case ArgKind::Int:
            box = env->CallStaticObjectMethod(c.integerClass, c.integerValueOf, value.i);
            break;
        case ArgKind::Boolean:
            box = env->CallStaticObjectMethod(c.booleanClass, c.booleanValueOf, value.z);
            break;
        case ArgKind::Long:
            box = env->CallStaticObjectMethod(c.longClass, c.longValueOf, value.j);
            break;
        case ArgKind::Float:
            // C++ promotes a float passed through variadic arguments to double, and the cast
            // spells that out.
            box = env->CallStaticObjectMethod(c.floatClass, c.floatValueOf,
                                              static_cast<jdouble>(value.f));
            break;
        default:
            box = env->CallStaticObjectMethod(c.doubleClass, c.doubleValueOf, value.d);
            break;
    }
    ThrowIfPending(env);
    return box;
}

// RunPrepared falls back to this when the return type has no direct match with R, then converts
// the raw value with TakeResult. The type recorded in raw tells which jvalue member was set. For a
// static method target is null and is not read.
RawResult CallPrepared(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    RawResult raw;
    raw.type = m.returnType;
    jvalue& v = raw.value;
    const bool s = m.type == CallType::Static;
    const jclass cls = m.cls->cls;
    switch (m.returnType) {
        case JType::Void:
            s ? env->CallStaticVoidMethodA(cls, m.id, values)
              : env->CallVoidMethodA(target, m.id, values);
            break;
        case JType::Boolean:
            v.z = s ? env->CallStaticBooleanMethodA(cls, m.id, values)
                    : env->CallBooleanMethodA(target, m.id, values);
            break;
        case JType::Byte:
            v.b = s ? env->CallStaticByteMethodA(cls, m.id, values)
                    : env->CallByteMethodA(target, m.id, values);
            break;
        case JType::Char:
            v.c = s ? env->CallStaticCharMethodA(cls, m.id, values)
                    : env->CallCharMethodA(target, m.id, values);
            break;
        case JType::Short:
            v.s = s ? env->CallStaticShortMethodA(cls, m.id, values)
                    : env->CallShortMethodA(target, m.id, values);
            break;
        case JType::Int:
            v.i = s ? env->CallStaticIntMethodA(cls, m.id, values)
                    : env->CallIntMethodA(target, m.id, values);
            break;
        case JType::Long:
            v.j = s ? env->CallStaticLongMethodA(cls, m.id, values)
                    : env->CallLongMethodA(target, m.id, values);
            break;
        case JType::Float:
            v.f = s ? env->CallStaticFloatMethodA(cls, m.id, values)
                    : env->CallFloatMethodA(target, m.id, values);
            break;
        case JType::Double:
            v.d = s ? env->CallStaticDoubleMethodA(cls, m.id, values)
                    : env->CallDoubleMethodA(target, m.id, values);
            break;
        case JType::Ref:
            // The object comes back as a local reference, which passes to the caller inside raw.
            v.l = s ? env->CallStaticObjectMethodA(cls, m.id, values)
                    : env->CallObjectMethodA(target, m.id, values);
            break;
    }
    // After a Java exception the returned value means nothing, so this check has to come before
    // raw is handed back.
    ThrowIfPending(env);
    return raw;
}

}  // namespace store::java::detail

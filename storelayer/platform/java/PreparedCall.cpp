#include "storelayer/platform/java/PreparedCall.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JavaCall.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/OverloadResolver.h"

namespace store::java::detail {
namespace {

// The call as a developer reads it: "com.example.Adder.add(int, object)".
std::string CallText(std::string_view className, std::string_view name, const Kind* kinds,
                     std::size_t count, const char* objectWord) {
    std::string text = std::string(className) + "." + std::string(name) + "(";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += kinds[i] == Kind::Object ? objectWord : KindName(kinds[i]);
    }
    return text + ")";
}

// The resolver names stand-in object arguments "null"; a prepared call has none.
std::string Described(std::string error, std::string_view className, std::string_view name,
                      const Kind* kinds, std::size_t count) {
    // Rebuilds the call as the resolver wrote it, with null for objects, and swaps in the wording
    // with object: "no method com.example.Adder.add(int, null) fits" becomes "cannot prepare: no
    // method com.example.Adder.add(int, object) fits". If the text is not found, the error only
    // gains the prefix.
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
    ThrowIfPending(env);
    LocalRef<jobjectArray> types(env, static_cast<jobjectArray>(env->CallObjectMethod(
                                          method.get(), c.methodGetParameterTypes)));
    ThrowIfPending(env);
    return types;
}

// Whether an object of the declared result class may be converted to the kind: some box
// that converts exactly (as a result is unboxed) or String for text must be of that class.
bool ResultClassFits(JNIEnv* env, jclass declared, Kind result) {
    const JniCache& c = Cache();
    const auto any = [&](std::initializer_list<jclass> classes) {
        for (jclass cls : classes) {
            // The test goes from box to declared class, because the object returned may be of a
            // subclass: declared Number or Object passes for Int, since an Integer may come back,
            // while declared Long or String fails.
            if (env->IsAssignableFrom(cls, declared)) return true;
        }
        return false;
    };
    switch (result) {
        case Kind::Int:
            return any({c.integerClass, c.shortClass, c.byteClass});
        case Kind::Long:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass});
        case Kind::Float:
            return any({c.integerClass, c.shortClass, c.byteClass, c.floatClass});
        case Kind::Double:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass, c.floatClass,
                        c.doubleClass});
        case Kind::Boolean:
            return any({c.booleanClass});
        case Kind::Text:
            return any({c.stringClass});
        default:
            return true;
    }
}

}  // namespace

std::shared_ptr<const PreparedMethod> Prepare(bool isStatic, std::string_view className,
                                              std::string_view name, const Kind* kinds,
                                              std::size_t count, Kind result) {
    JNIEnv* env = Env();
    const JniCache& c = Cache();
    const ClassInfo* info = LoadClassInfo(env, className);
    const CallType type = isStatic ? CallType::Static : CallType::Instance;

    // Stand-in arguments of the kinds: zeros; an empty text, which must be a real String to
    // fit String parameters only; and null for objects, which fits any reference parameter.
    bool anyText = false;
    bool anyObject = false;
    for (std::size_t i = 0; i < count; ++i) {
        anyText = anyText || kinds[i] == Kind::Text;
        anyObject = anyObject || kinds[i] == Kind::Object;
    }
    // One String serves all text arguments. refs holds its plain handle, so this owner must
    // outlive the Resolve call.
    LocalRef<jstring> emptyText(env, anyText ? ToJavaString(env, "") : nullptr);
    JArgs args;
    args.reserve(count);
    std::vector<jobject> refs(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        switch (kinds[i]) {
            case Kind::Int:
                args.emplace_back(std::int32_t{0});
                break;
            case Kind::Boolean:
                args.emplace_back(false);
                break;
            case Kind::Long:
                args.emplace_back(std::int64_t{0});
                break;
            case Kind::Float:
                args.emplace_back(0.0f);
                break;
            case Kind::Double:
                args.emplace_back(0.0);
                break;
            case Kind::Text:
                args.emplace_back(std::string());
                refs[i] = emptyText.get();
                break;
            // refs stays null here, so overloads compete by their declared classes alone: with
            // f(String) and f(Object) the first is more specific and is chosen, with f(String) and
            // f(Integer) the call is ambiguous.
            default:
                args.emplace_back(JObjectRef());
                break;
        }
    }
    const std::unique_ptr<Resolution> r =
        Resolve(env, type, info->cls, name, args, refs.data(), result);
    if (r->id == nullptr) throw JavaError(Described(r->error, className, name, kinds, count));

    // Resolve lets a reference result pass for every value kind without looking at its class, so
    // the declared class is tested now. Kind::Object takes any reference and needs no test.
    if (r->returnType == JType::Ref && result != Kind::Object) {
        LocalRef<jobject> reflected(env, env->ToReflectedMethod(info->cls, r->id, isStatic));
        ThrowIfPending(env);
        LocalRef<jclass> declared(env, static_cast<jclass>(env->CallObjectMethod(
                                           reflected.get(), c.methodGetReturnType)));
        ThrowIfPending(env);
        if (!ResultClassFits(env, declared.get(), result)) {
            throw JavaError("cannot prepare: " + CallText(className, name, kinds, count, "object") +
                            " gives a " + ClassNameOf(env, declared.get()) +
                            ", which cannot give " + KindName(result));
        }
    }

    auto method = std::make_shared<PreparedMethod>();
    method->isStatic = isStatic;
    method->cls = info;
    method->javaClass = info->cls;
    method->id = r->id;
    method->returnType = r->returnType;
    // An int method prepared for Int is exact; a short method prepared for Int is not, nor is any
    // reference result.
    method->exactResult = OwnType(result) != JType::Ref && r->returnType == OwnType(result);
    method->what = std::string(className) + "." + std::string(name);
    method->arity = count;
    method->params = std::make_unique<PreparedParam[]>(count == 0 ? 1 : count);
    for (std::size_t i = 0; i < count; ++i) {
        // The box flag is not carried over, but it shows in the type: Fit gives 2 only for Ref
        // parameters, so a primitive argument kind with type Ref means boxing.
        method->params[i].type = r->params[i].type;
    }
    if (anyObject) {
        const jclass objectClass = LoadClass(env, "java.lang.Object");
        const auto types = ParameterClasses(env, *info, r->id, isStatic);
        for (std::size_t i = 0; i < count; ++i) {
            if (kinds[i] != Kind::Object) continue;
            LocalRef<jclass> declared(env, static_cast<jclass>(env->GetObjectArrayElement(
                                               types.get(), static_cast<jsize>(i))));
            ThrowIfPending(env);
            // A parameter declared as Object takes every object, so its cls is left unset and only
            // narrower classes are recorded.
            if (!env->IsSameObject(declared.get(), objectClass)) {
                method->params[i].cls = InternClass(env, declared.get());
            }
        }
    }
    return method;
}

// lastFit remembers the last class that passed, which spares the JNI test when a class repeats;
// two classes taking turns just replace each other. It must serve a single expected class, or a
// class that fits one would be let through for another. actual must be the record of the object's
// own class and not null, since null equals a lastFit that holds nothing yet. A failed test leaves
// lastFit unchanged.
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

void NotPrepared() {
    throw JavaError("call of a Java method that was not prepared");
}

void NullTarget(const PreparedMethod& method) {
    throw JavaError("null Java object: cannot call " + method.what);
}

jstring PreparedText(JNIEnv* env, std::string_view text) {
    return ToJavaString(env, text);
}

jobject PreparedBox(JNIEnv* env, Kind kind, jvalue value) {
    return NewBox(env, kind, value);
}

template <class R>
R ConvertedResult(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    const CallType type = m.isStatic ? CallType::Static : CallType::Instance;
    // The declared returnType goes along beside R, because JNI needs the call function that
    // matches the declared type, not the wanted one.
    return CallConverting<R>(env, type, m.javaClass, target, m.id, m.returnType, values, m.what);
}

// The template body is in this source file, so each result type needs an instantiation here; a
// type absent from the list would fail to link when used elsewhere.
#define STORE_INSTANTIATE_CONVERTED(R) \
    template R ConvertedResult<R>(JNIEnv*, const PreparedMethod&, jobject, const jvalue*);
STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CONVERTED)
#undef STORE_INSTANTIATE_CONVERTED

}  // namespace store::java::detail

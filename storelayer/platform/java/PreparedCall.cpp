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

ArgKind ArgKindOf(PreparedKind kind) {
    switch (kind) {
        case PreparedKind::Int:
            return ArgKind::Int;
        case PreparedKind::Boolean:
            return ArgKind::Boolean;
        case PreparedKind::Long:
            return ArgKind::Long;
        case PreparedKind::Float:
            return ArgKind::Float;
        case PreparedKind::Double:
            return ArgKind::Double;
        case PreparedKind::Text:
            return ArgKind::Text;
        default:
            return ArgKind::Object;
    }
}

ResultKind ResultKindOf(PreparedKind kind) {
    switch (kind) {
        case PreparedKind::Void:
            return ResultKind::Void;
        case PreparedKind::Int:
            return ResultKind::Int;
        case PreparedKind::Boolean:
            return ResultKind::Boolean;
        case PreparedKind::Long:
            return ResultKind::Long;
        case PreparedKind::Float:
            return ResultKind::Float;
        case PreparedKind::Double:
            return ResultKind::Double;
        case PreparedKind::Text:
            return ResultKind::Text;
        default:
            return ResultKind::Object;
    }
}

// The Java type a kind's own value has: the one that needs no conversion.
JType OwnType(PreparedKind kind) {
    switch (kind) {
        case PreparedKind::Void:
            return JType::Void;
        case PreparedKind::Int:
            return JType::Int;
        case PreparedKind::Boolean:
            return JType::Boolean;
        case PreparedKind::Long:
            return JType::Long;
        case PreparedKind::Float:
            return JType::Float;
        case PreparedKind::Double:
            return JType::Double;
        default:
            return JType::Ref;
    }
}

// The call as a developer reads it: "com.example.Adder.add(int, object)".
std::string CallText(std::string_view className, std::string_view name, const PreparedKind* kinds,
                     std::size_t count, const char* objectWord) {
    std::string text = std::string(className) + "." + std::string(name) + "(";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += kinds[i] == PreparedKind::Object ? objectWord : KindName(ArgKindOf(kinds[i]));
    }
    return text + ")";
}

// The resolver names stand-in object arguments "null"; a prepared call has none.
std::string Described(std::string error, std::string_view className, std::string_view name,
                      const PreparedKind* kinds, std::size_t count) {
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
bool ResultClassFits(JNIEnv* env, jclass declared, PreparedKind result) {
    const JniCache& c = Cache();
    const auto any = [&](std::initializer_list<jclass> classes) {
        for (jclass cls : classes) {
            if (env->IsAssignableFrom(cls, declared)) return true;
        }
        return false;
    };
    switch (result) {
        case PreparedKind::Int:
            return any({c.integerClass, c.shortClass, c.byteClass});
        case PreparedKind::Long:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass});
        case PreparedKind::Float:
            return any({c.integerClass, c.shortClass, c.byteClass, c.floatClass});
        case PreparedKind::Double:
            return any({c.integerClass, c.shortClass, c.byteClass, c.longClass, c.floatClass,
                        c.doubleClass});
        case PreparedKind::Boolean:
            return any({c.booleanClass});
        case PreparedKind::Text:
            return any({c.stringClass});
        default:
            return true;
    }
}

}  // namespace

std::shared_ptr<const PreparedMethod> Prepare(bool isStatic, std::string_view className,
                                              std::string_view name, const PreparedKind* kinds,
                                              std::size_t count, PreparedKind result) {
    JNIEnv* env = Env();
    const JniCache& c = Cache();
    const ClassInfo* info = LoadClassInfo(env, className);
    const CallType type = isStatic ? CallType::Static : CallType::Instance;

    // Stand-in arguments of the kinds: zeros; an empty text, which must be a real String to
    // fit String parameters only; and null for objects, which fits any reference parameter.
    bool anyText = false;
    bool anyObject = false;
    for (std::size_t i = 0; i < count; ++i) {
        anyText = anyText || kinds[i] == PreparedKind::Text;
        anyObject = anyObject || kinds[i] == PreparedKind::Object;
    }
    LocalRef<jstring> emptyText(env, anyText ? ToJavaString(env, "") : nullptr);
    JArgs args;
    args.reserve(count);
    std::vector<jobject> refs(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        switch (kinds[i]) {
            case PreparedKind::Int:
                args.emplace_back(std::int32_t{0});
                break;
            case PreparedKind::Boolean:
                args.emplace_back(false);
                break;
            case PreparedKind::Long:
                args.emplace_back(std::int64_t{0});
                break;
            case PreparedKind::Float:
                args.emplace_back(0.0f);
                break;
            case PreparedKind::Double:
                args.emplace_back(0.0);
                break;
            case PreparedKind::Text:
                args.emplace_back(std::string());
                refs[i] = emptyText.get();
                break;
            default:
                args.emplace_back(JObjectRef());
                break;
        }
    }
    const std::unique_ptr<Resolution> r =
        Resolve(env, type, info->cls, name, args, refs.data(), ResultKindOf(result));
    if (r->id == nullptr) throw JavaError(Described(r->error, className, name, kinds, count));

    if (r->returnType == JType::Ref && result != PreparedKind::Object) {
        LocalRef<jobject> reflected(env, env->ToReflectedMethod(info->cls, r->id, isStatic));
        ThrowIfPending(env);
        LocalRef<jclass> declared(env, static_cast<jclass>(env->CallObjectMethod(
                                           reflected.get(), c.methodGetReturnType)));
        ThrowIfPending(env);
        if (!ResultClassFits(env, declared.get(), result)) {
            throw JavaError("cannot prepare: " + CallText(className, name, kinds, count, "object") +
                            " gives a " + ClassNameOf(env, declared.get()) +
                            ", which cannot give " + ResultKindName(ResultKindOf(result)));
        }
    }

    auto method = std::make_shared<PreparedMethod>();
    method->isStatic = isStatic;
    method->cls = info;
    method->javaClass = info->cls;
    method->id = r->id;
    method->returnType = static_cast<std::uint8_t>(r->returnType);
    method->exactResult = result != PreparedKind::Text && result != PreparedKind::Object &&
                          r->returnType == OwnType(result);
    method->what = std::string(className) + "." + std::string(name);
    method->arity = count;
    method->params = std::make_unique<PreparedParam[]>(count == 0 ? 1 : count);
    for (std::size_t i = 0; i < count; ++i) {
        PreparedParam& param = method->params[i];
        const Param& chosen = r->params[i];
        if (chosen.box) {
            param.passing = PreparedPassing::Boxed;
        } else if (chosen.type == JType::Long && kinds[i] != PreparedKind::Long) {
            param.passing = PreparedPassing::ToLong;
        } else if (chosen.type == JType::Float && kinds[i] != PreparedKind::Float) {
            param.passing = PreparedPassing::ToFloat;
        } else if (chosen.type == JType::Double && kinds[i] != PreparedKind::Double) {
            param.passing = PreparedPassing::ToDouble;
        }
    }
    if (anyObject) {
        const jclass objectClass = LoadClass(env, "java.lang.Object");
        const auto types = ParameterClasses(env, *info, r->id, isStatic);
        for (std::size_t i = 0; i < count; ++i) {
            if (kinds[i] != PreparedKind::Object) continue;
            LocalRef<jclass> declared(env, static_cast<jclass>(env->GetObjectArrayElement(
                                               types.get(), static_cast<jsize>(i))));
            ThrowIfPending(env);
            if (!env->IsSameObject(declared.get(), objectClass)) {
                method->params[i].cls = InternClass(env, declared.get());
            }
        }
    }
    return method;
}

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

void RethrowPending(JNIEnv* env) {
    ThrowIfPending(env);
}

jstring PreparedText(JNIEnv* env, std::string_view text) {
    return ToJavaString(env, text);
}

jvalue PassedArgument(JNIEnv* env, PreparedKind kind, jvalue value, PreparedPassing passing) {
    const bool integral = kind == PreparedKind::Int || kind == PreparedKind::Long;
    const std::int64_t whole = kind == PreparedKind::Int ? value.i : value.j;
    const double real = kind == PreparedKind::Float ? value.f : value.d;
    jvalue out{};
    switch (passing) {
        case PreparedPassing::ToLong:
            out.j = whole;
            break;
        case PreparedPassing::ToFloat:
            out.f = integral ? static_cast<jfloat>(whole) : static_cast<jfloat>(real);
            break;
        case PreparedPassing::ToDouble:
            out.d = integral ? static_cast<jdouble>(whole) : real;
            break;
        case PreparedPassing::Boxed:
            out.l = NewBox(env, ArgKindOf(kind), value);
            break;
        default:
            out = value;
            break;
    }
    return out;
}

template <class R>
R ConvertedResult(JNIEnv* env, const PreparedMethod& m, jobject target, const jvalue* values) {
    const CallType type = m.isStatic ? CallType::Static : CallType::Instance;
    RawResult raw =
        RawCall(env, type, m.javaClass, target, m.id, static_cast<JType>(m.returnType), values);
    ThrowIfPending(env);
    return TakeResult<R>(env, raw, m.what);
}

#define STORE_INSTANTIATE_CONVERTED(R) \
    template R ConvertedResult<R>(JNIEnv*, const PreparedMethod&, jobject, const jvalue*);
STORE_FOR_EACH_RESULT_TYPE(STORE_INSTANTIATE_CONVERTED)
#undef STORE_INSTANTIATE_CONVERTED

}  // namespace store::java::detail

/*
 * Picks the Java method or constructor a call means by listing the members of a class through
 * reflection and weighing their parameters against the arguments. Resolve collects a Candidate for
 * each member that Fit accepts, drops those needing boxing if another does without, folds equal
 * parameter lists into one, and keeps the candidate that MoreSpecific ranks ahead of the rest. A
 * miss is reported in the error text of the Resolution, with its id left unset. Candidates own
 * global references, so each must go through ReleaseCandidate, also when it is rejected.
 */
#include "storelayer/platform/java/OverloadResolver.h"

#include <string>
#include <utility>
#include <vector>

#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/PublicApi.h"

namespace store::java::detail {

namespace {

constexpr jint kStaticModifier = 0x0008;

// types, classes and boxed run in parallel, one entry per parameter. There is no destructor, so a
// Candidate dropped without ReleaseCandidate leaks its global references.
struct Candidate {
    jmethodID id = nullptr;
    JType returnType = JType::Void;
    std::vector<JType> types;
    std::vector<jclass> classes;  // global references, released by the resolver
    std::vector<bool> boxed;
    bool needsBoxing = false;
    bool bridge = false;
    std::string signature;
    jobject member = nullptr;  // global, kept for the API record while the check is on
};

JType PrimitiveType(const std::string& name) {
    if (name == "int") return JType::Int;
    if (name == "boolean") return JType::Boolean;
    if (name == "long") return JType::Long;
    if (name == "float") return JType::Float;
    if (name == "double") return JType::Double;
    if (name == "short") return JType::Short;
    if (name == "byte") return JType::Byte;
    if (name == "char") return JType::Char;
    return JType::Void;
}

JType TypeOf(JNIEnv* env, const JniCache& c, jclass cls, std::string* nameOut) {
    std::string name = ClassNameOf(env, cls);
    const bool primitive = env->CallBooleanMethod(cls, c.classIsPrimitive) == JNI_TRUE;
    ThrowIfPending(env);
    JType type = primitive ? PrimitiveType(name) : JType::Ref;
    if (nameOut != nullptr) *nameOut = std::move(name);
    return type;
}

// Rank on the primitive widening chain; char widens to int and beyond only.
int WideningRank(JType t) {
    static constexpr std::pair<JType, int> kRanks[] = {
        {JType::Byte, 0}, {JType::Short, 1}, {JType::Char, 1},  {JType::Int, 2},
        {JType::Long, 3}, {JType::Float, 4}, {JType::Double, 5}};
    for (const auto& [type, rank] : kRanks) {
        if (type == t) return rank;
    }
    return -1;
}

// Both types must be primitive: Ref has rank -1 and would seem to widen to int. Int to long holds
// as 2 < 3, long to int fails as 3 < 2.
bool PrimitiveWidens(JType from, JType to) {
    if (from == to) return true;
    if (from == JType::Boolean || to == JType::Boolean) return false;
    // Ranks alone would let byte (0) widen to char (1), which Java does not allow. Equal types
    // have already returned true above.
    if (to == JType::Char || to == JType::Byte) return false;
    if (to == JType::Short) return from == JType::Byte;
    return WideningRank(from) < WideningRank(to);
}

jclass BoxClass(const JniCache& c, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return c.integerClass;
        case Kind::Boolean:
            return c.booleanClass;
        case Kind::Long:
            return c.longClass;
        case Kind::Float:
            return c.floatClass;
        case Kind::Double:
            return c.doubleClass;
        default:
            return nullptr;
    }
}

// 0: does not fit, 1: fits as it is, 2: fits when boxed.
int Fit(JNIEnv* env, const JniCache& c, Kind kind, jobject ref, JType type, jclass cls) {
    if (!IsReferenceKind(kind)) {
        if (type != JType::Ref) return PrimitiveWidens(OwnType(kind), type) ? 1 : 0;
        // Boxing does not widen: an int becomes an Integer, which fits Integer, Number or Object
        // and gives 2, but not Long, which gives 0.
        return env->IsAssignableFrom(BoxClass(c, kind), cls) ? 2 : 0;
    }
    if (type != JType::Ref) return 0;
    if (ref == nullptr) return 1;
    return env->IsInstanceOf(ref, cls) ? 1 : 0;
}

// Compares parameter by parameter; both candidates must have the same arity. The relation is not
// strict, since equal lists give true both ways, which is why Resolve removes duplicates first. A
// primitive against a reference gives false both ways: for two int arguments, (int, Object) and
// (Object, Object) both need boxing, neither beats the other, and the call is ambiguous.
bool MoreSpecific(JNIEnv* env, const Candidate& a, const Candidate& b) {
    for (std::size_t i = 0; i < a.types.size(); ++i) {
        const bool aRef = a.types[i] == JType::Ref;
        const bool bRef = b.types[i] == JType::Ref;
        if (aRef != bRef) return false;
        if (aRef) {
            if (!env->IsAssignableFrom(a.classes[i], b.classes[i])) return false;
        } else if (!PrimitiveWidens(a.types[i], b.types[i])) {
            return false;
        }
    }
    return true;
}

bool SameParameters(JNIEnv* env, const Candidate& a, const Candidate& b) {
    for (std::size_t i = 0; i < a.types.size(); ++i) {
        // Each class is held by its own global reference, so the same class can have unequal
        // handles and == would miss it. Primitives work here too, as int.class and long.class are
        // distinct class objects.
        if (!env->IsSameObject(a.classes[i], b.classes[i])) return false;
    }
    return true;
}

// Accepts a declared type that is the wanted kind or widens to it: a short gives Int, a long does
// not. Ref passes for every value kind because the class behind it is not looked at here; Prepare
// does that with ResultClassFits. Void takes any type.
bool ResultFits(JType type, Kind kind) {
    const bool integral =
        type == JType::Int || type == JType::Short || type == JType::Byte || type == JType::Char;
    switch (kind) {
        case Kind::Void:
            return true;
        case Kind::Int:
            return integral || type == JType::Ref;
        case Kind::Boolean:
            return type == JType::Boolean || type == JType::Ref;
        case Kind::Long:
            return integral || type == JType::Long || type == JType::Ref;
        case Kind::Float:
            return integral || type == JType::Long || type == JType::Float || type == JType::Ref;
        case Kind::Double:
            return integral || type == JType::Long || type == JType::Float ||
                   type == JType::Double || type == JType::Ref;
        case Kind::Text:
        case Kind::Object:
            return type == JType::Ref;
        default:
            return false;
    }
}

// The wording matters beyond messages: Described in PreparedCall.cpp rebuilds this text to find it
// inside an error, so the separators, brackets and the word null must stay the same in both.
std::string CallText(const std::string& className, CallType type, std::string_view name,
                     JArgView args, const jobject* refs) {
    std::string text = type == CallType::Constructor ? "constructor " + className
                                                     : className + "." + std::string(name);
    text += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        const Kind kind = KindOf(args[i]);
        text += IsReferenceKind(kind) && refs[i] == nullptr ? "null" : KindName(kind);
    }
    return text + ")";
}

void ReleaseCandidate(Candidate& c) {
    for (jclass cls : c.classes) ReleaseGlobal(cls);
    c.classes.clear();
    ReleaseGlobal(std::exchange(c.member, nullptr));
}

// The parameter types of a method or constructor as Java source writes them.
std::vector<std::string> SourceParameters(JNIEnv* env, jobjectArray parameters) {
    std::vector<std::string> names;
    const jsize count = env->GetArrayLength(parameters);
    for (jsize p = 0; p < count; ++p) {
        LocalRef<jclass> type(env, static_cast<jclass>(env->GetObjectArrayElement(parameters, p)));
        names.push_back(SourceTypeName(ClassNameOf(env, type.get())));
    }
    return names;
}

bool HasNull(JArgView args, const jobject* refs) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (IsReferenceKind(KindOf(args[i])) && refs[i] == nullptr) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Resolution> Resolve(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                    JArgView args, const jobject* refs, Kind result) {
    const JniCache& c = Cache();
    auto resolution = std::make_unique<Resolution>();
    const std::string className = ClassNameOf(env, cls);
    const std::string call = CallText(className, type, name, args, refs);

    std::vector<Candidate> candidates;
    // Every method of that name, arity and staticness, fitting or not, for the API record.
    const bool recording = PublicApiCheck();
    std::vector<std::vector<std::string>> overloads;
    // Releases the global references on each return and on an exception. It is declared after
    // candidates so that it runs while the list still exists.
    struct Cleanup {
        std::vector<Candidate>& list;
        ~Cleanup() {
            for (Candidate& candidate : list) ReleaseCandidate(candidate);
        }
    } cleanup{candidates};

    LocalFrame frame(env, 8);
    auto members = static_cast<jobjectArray>(env->CallObjectMethod(
        cls, type == CallType::Constructor ? c.classGetConstructors : c.classGetMethods));
    ThrowIfPending(env);
    const jsize count = env->GetArrayLength(members);
    for (jsize m = 0; m < count; ++m) {
        // Drops the local references of one member at the end of its round, on each continue too,
        // so a class with many methods does not pile them up.
        LocalFrame inner(env, 16);
        jobject member = env->GetObjectArrayElement(members, m);
        if (type != CallType::Constructor) {
            auto memberName = static_cast<jstring>(env->CallObjectMethod(member, c.methodGetName));
            ThrowIfPending(env);
            if (FromJavaString(env, memberName) != name) continue;
            const jint modifiers = env->CallIntMethod(member, c.methodGetModifiers);
            ThrowIfPending(env);
            if (((modifiers & kStaticModifier) != 0) != (type == CallType::Static)) continue;
        }
        auto parameters = static_cast<jobjectArray>(env->CallObjectMethod(
            member, type == CallType::Constructor ? c.constructorGetParameterTypes
                                                  : c.methodGetParameterTypes));
        ThrowIfPending(env);
        const jsize arity = env->GetArrayLength(parameters);
        // From here on a candidate has exactly args.size() parameters, which lets p index args and
        // refs, and MoreSpecific walk two candidates with one index.
        if (static_cast<std::size_t>(arity) != args.size()) continue;
        if (recording) overloads.push_back(SourceParameters(env, parameters));

        Candidate candidate;
        bool fits = true;
        candidate.signature = "(";
        for (jsize p = 0; p < arity; ++p) {
            auto paramClass = static_cast<jclass>(env->GetObjectArrayElement(parameters, p));
            std::string paramName;
            const JType paramType = TypeOf(env, c, paramClass, &paramName);
            candidate.signature += (p > 0 ? ", " : "") + paramName;
            const int fit = Fit(env, c, KindOf(args[static_cast<std::size_t>(p)]), refs[p],
                                paramType, paramClass);
            if (fit == 0) {
                fits = false;
                break;
            }
            candidate.types.push_back(paramType);
            candidate.boxed.push_back(fit == 2);
            candidate.needsBoxing = candidate.needsBoxing || fit == 2;
            candidate.classes.push_back(NewGlobalAs(env, paramClass));
            env->DeleteLocalRef(paramClass);
        }
        candidate.signature += ")";
        // The parameters before the failing one already have global references, and this candidate
        // is not in the list that Cleanup covers, so they are released by hand.
        if (!fits) {
            ReleaseCandidate(candidate);
            continue;
        }
        if (type == CallType::Constructor) {
            candidate.returnType = JType::Ref;
        } else {
            auto returnClass =
                static_cast<jclass>(env->CallObjectMethod(member, c.methodGetReturnType));
            ThrowIfPending(env);
            candidate.returnType = ClassNameOf(env, returnClass) == "void"
                                       ? JType::Void
                                       : TypeOf(env, c, returnClass, nullptr);
            candidate.bridge = env->CallBooleanMethod(member, c.methodIsBridge) == JNI_TRUE;
            ThrowIfPending(env);
        }
        RequirePublicModifier(env, c, member, call);
        candidate.id = env->FromReflectedMethod(member);  // constructors too
        ThrowIfPending(env);
        // member is a local reference that ends with the inner frame, but RequireResolvedMember
        // needs it after the loop.
        if (recording) candidate.member = NewGlobal(env, member);
        candidates.push_back(std::move(candidate));
    }

    // Boxing only when nothing applies without it.
    bool anyDirect = false;
    // Decided over all candidates before any is dropped. For an int argument with f(long) and
    // f(Integer), the first fits with 1 and the second with 2, so f(Integer) is left out and
    // f(long) is chosen.
    for (const Candidate& candidate : candidates) anyDirect = anyDirect || !candidate.needsBoxing;
    // Holds pointers into candidates, which must not grow from here on, since a reallocation would
    // leave them dangling.
    std::vector<Candidate*> pool;
    for (Candidate& candidate : candidates) {
        if (anyDirect && candidate.needsBoxing) continue;
        // The same parameters seen twice (a bridge method beside its target): keep one.
        bool duplicate = false;
        for (Candidate*& kept : pool) {
            if (SameParameters(env, *kept, candidate)) {
                // A bridge method can declare a wider result type than its target, so keeping the
                // target gives the more exact returnType. kept is a reference, so the swap happens
                // in place in the pool.
                if (kept->bridge && !candidate.bridge) kept = &candidate;
                duplicate = true;
                break;
            }
        }
        if (!duplicate) pool.push_back(&candidate);
    }

    std::vector<Candidate*> best;
    for (Candidate* a : pool) {
        // A lone candidate wins untested. With duplicates gone at most one can win, as two that
        // are each at least as specific as the other would have equal parameters.
        bool mostSpecific = true;
        for (Candidate* b : pool) {
            if (a != b && !MoreSpecific(env, *a, *b)) {
                mostSpecific = false;
                break;
            }
        }
        if (mostSpecific) best.push_back(a);
    }

    // Tested before best, which is empty in this case too, so that a call nothing fits is not
    // reported as ambiguous.
    if (pool.empty()) {
        resolution->error =
            "no " + std::string(type == CallType::Constructor ? "" : "method ") + call + " fits";
        return resolution;
    }
    // Here no candidate has won: two String arguments fit both f(String, Object) and f(Object,
    // String), and neither is more specific at both positions.
    if (best.size() != 1) {
        resolution->error = "ambiguous call " + call + ": candidates";
        for (const Candidate* candidate : pool) {
            resolution->error += " " + std::string(name) + candidate->signature;
        }
        // An untyped null says nothing about its type; Java would not compile such a call.
        if (HasNull(args, refs)) {
            resolution->error +=
                "; a null argument fits several of them: pass a value of the "
                "wanted type, or call a method without that overload";
        }
        return resolution;
    }
    Candidate& chosen = *best.front();
    if (chosen.member != nullptr) {
        RequireResolvedMember(env, c, chosen.member, cls, std::move(overloads), call);
    }
    if (!ResultFits(chosen.returnType, result)) {
        resolution->error = call + " cannot give " + KindName(result);
        return resolution;
    }
    // The id is filled in only after every check has passed, because Prepare takes a null id as
    // the sign of a miss.
    resolution->id = chosen.id;
    resolution->returnType = chosen.returnType;
    for (std::size_t i = 0; i < chosen.types.size(); ++i) {
        Param param;
        param.type = chosen.types[i];
        param.box = chosen.boxed[i];
        resolution->boxes = resolution->boxes || param.box;
        resolution->params.push_back(param);
    }
    return resolution;
}

}  // namespace store::java::detail

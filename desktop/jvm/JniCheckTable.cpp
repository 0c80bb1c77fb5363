// The checked JNI function table: every function of JNINativeInterface_ checks its call
// (JniCheckScope.h) and forwards to the JVM's own function with the thread's JVM environment.
// Plain functions are checked by the types of their arguments; the method calls, field
// accesses, id lookups and reference functions have checks of their own.

#include <cstdarg>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "desktop/jvm/JniCheckReport.h"
#include "desktop/jvm/JniCheckScope.h"
#include "desktop/jvm/JniCheckTable.h"

namespace store::desktop::jnicheck {
namespace {

// Lets a string literal be a template argument: the characters are copied into a public array,
// which such an argument requires. The resulting object has static storage, so N.text stays valid
// after the call. That matters because MustCheck leaves the pointer in the thread's state for a
// later call to print.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    // Drops the terminating zero, without which ends_with could not match: "FindClass" has N = 10
    // and a view of 9 characters.
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// Works out the rule bits from the name alone. ReleaseStringCritical gets kExceptionOk and
// kCriticalOk (1 | 4 = 5), ExceptionCheck gets 1 | 2 = 3, and FindClass gets 0. ExceptionDescribe
// may run with an exception pending but does not count as a check. Just the plain wrappers ask
// here; functions with a wrapper of their own, such as DeleteLocalRef, hand their rules to Scope
// directly, so a change for those belongs there.
constexpr unsigned RulesOf(std::string_view name) {
    unsigned rules = kDefault;
    if (name.starts_with("Exception") || name.starts_with("Release") || name == "DeleteLocalRef" ||
        name == "DeleteGlobalRef" || name == "DeleteWeakGlobalRef" || name == "PopLocalFrame" ||
        name == "MonitorExit" || name == "FatalError") {
        rules |= kExceptionOk;
    }
    if (name == "ExceptionCheck" || name == "ExceptionOccurred" || name == "ExceptionClear") {
        rules |= kClearsCheck;
    }
    // The Get functions are listed as well as the Release ones, so that a second region can be
    // opened inside the first.
    if (name == "GetPrimitiveArrayCritical" || name == "ReleasePrimitiveArrayCritical" ||
        name == "GetStringCritical" || name == "ReleaseStringCritical") {
        rules |= kCriticalOk;
    }
    return rules;
}

// Counts from the first argument after the JNIEnv, so index 0 is printed as "argument 1".
std::string Ordinal(std::size_t index) {
    return "argument " + std::to_string(index + 1);
}

// The checks a plain function's arguments get from their types.
void CheckArgument(const Scope& s, jclass cls, std::size_t index) {
    s.Class(cls, Ordinal(index));
}
// Takes the references that are not a jclass, such as jstring, arrays and jthrowable, through
// their conversion to jobject. Unlike a jclass argument, they may be null.
void CheckArgument(const Scope& s, jobject obj, std::size_t index) {
    s.Ref(obj, Ordinal(index));
}
// Numbers, pointers and the like need no check. The constraint is essential: without it a jstring
// would match this template exactly, be preferred over the conversion to jobject, and go
// unchecked.
template <class T>
requires(!std::is_convertible_v<T, jobject>) void CheckArgument(const Scope&, T, std::size_t) {}

// Registers a result as a new local reference if its static type is a reference; for other types
// it does nothing. A jclass result is known to be a class (1), while a jobject is recorded as
// undecided (-1) until a check has to know.
template <class R>
void Keep(const Scope& s, R result) {
    if constexpr (std::is_convertible_v<R, jobject>) {
        s.Made(result, std::is_same_v<R, jclass> ? 1 : -1);
    }
}

template <Name N, auto Member, class F>
struct PlainImpl;
// Splits the function pointer type into its result and arguments, so that Call has exactly the
// signature of the table slot it fills. Member says which slot of the JVM's own table to forward
// to.
template <Name N, auto Member, class R, class... A>
struct PlainImpl<N, Member, R (*)(JNIEnv*, A...)> {
    static constexpr std::string_view kName = N.View();
    // Derived from the name: GetStringCritical opens a region, ReleaseStringCritical closes one,
    // and GetStringChars does neither.
    static constexpr bool kOpensCritical = kName.starts_with("Get") && kName.ends_with("Critical");
    static constexpr bool kClosesCritical =
        kName.starts_with("Release") && kName.ends_with("Critical");

    static R JNICALL Call(JNIEnv* env, A... args) {
        const Scope s(env, N.text, "", RulesOf(kName));
        // Expands to one CheckArgument per argument, from left to right, with its index. For
        // IsInstanceOf this checks the object as argument 1 and then the class as argument 2,
        // before the JVM sees either.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (CheckArgument(s, args, I), ...);
        }
        (std::index_sequence_for<A...>{});
        // The depth is a count, so two nested Get calls need two Release calls before ordinary JNI
        // calls are allowed again.
        if constexpr (kClosesCritical) --s.thread.critical;
        if constexpr (std::is_void_v<R>) {
            (s.real->functions->*Member)(s.real, args...);
        } else {
            R result = (s.real->functions->*Member)(s.real, args...);
            Keep(s, result);
            if constexpr (kOpensCritical) {
                // A Get that returned null has opened no region and will have no matching Release,
                // so it must not be counted.
                if (result != nullptr) ++s.thread.critical;
            }
            return result;
        }
    }
};
// The type is read from the table member itself. Access through a temporary yields a reference
// type, which has to be stripped or the specialization above would not match.
template <Name N, auto Member>
using Plain = PlainImpl<N, Member, std::remove_cvref_t<decltype(JNINativeInterface_{}.*Member)>>;

// Calls -------------------------------------------------------------------------------------

enum class Dispatch { Virtual, Nonvirtual, Static, New };

// Compares what the called function expects with what the id's record says. Constructors are
// settled first and return early, so the letter passed for NewObject is not compared. Static
// against instance comes before the return type, since that is the more basic mistake. As an
// example of the last test, CallIntMethod passes 'I', and a method ending in ")J" has the code
// 'J', which is fatal. Arrays count as 'L', so CallObjectMethod fits them.
void CheckKind(const Scope& s, const MemberRecord& m, char code, Dispatch dispatch) {
    if (dispatch == Dispatch::New) {
        if (!m.constructor) {
            s.Fatal(s.Function() + " with " + m.Describe() + ", which is not a constructor");
        }
        return;
    }
    if (dispatch == Dispatch::Static && !m.isStatic) {
        s.Fatal(s.Function() + " on instance method " + m.Describe() +
                ": a static call on an instance method id (call it on an object with "
                "Call<Type>Method)");
    }
    if (dispatch != Dispatch::Static && m.isStatic) {
        s.Fatal(s.Function() + " on static method " + m.Describe() +
                ": an instance call on a static method id (call it with CallStatic<Type>Method)");
    }
    if (m.code != code) {
        s.Fatal("the return type of " + s.Function() + " does not match " + m.type + " " +
                m.Describe());
    }
}

// Runs the JVM's function and ends the call: the exception of a method call must be checked
// next (HotSpot asks that of method calls, not of NewObject), its result is a new local
// reference.
template <class R, Dispatch D = Dispatch::Virtual, class Call>
R Finish(const Scope& s, Call call) {
    if constexpr (std::is_void_v<R>) {
        call();
        // The stored name has no suffix, so a later warning says CallVoidMethod for the V and A
        // forms too.
        s.MustCheck();
    } else {
        R result = call();
        if (D != Dispatch::New) s.MustCheck();
        // The result is registered here, after the JVM has made it, so this step can itself end
        // the process when the local reference limit is passed.
        Keep(s, result);
        return result;
    }
}

// The three forms of one instance call. Code is the return type's letter and N the name without
// suffix. C++ cannot forward a variable argument list as such, so Call and CallV both go through
// Run to the JVM's V function, while CallA uses the JVM's A function.
template <char Code, class R, Name N, auto V, auto A>
struct Virtual {
    // The record has to come first, as the other two checks read it. The kind is checked before
    // the receiver, so an instance call with a static method's id is reported as that and not as
    // an unsuitable object.
    static const MemberRecord& Check(const Scope& s, jobject obj, jmethodID id) {
        const MemberRecord& m = s.Method(id, obj);
        CheckKind(s, m, Code, Dispatch::Virtual);
        s.Receiver(m, obj);
        return m;
    }
    static R Run(JNIEnv* env, const char* suffix, jobject obj, jmethodID id, va_list args) {
        const Scope s(env, N.text, suffix);
        // The checks finish before the JVM is entered, and Arguments reads a copy, so args is
        // still at its first argument when V receives it.
        s.Arguments(Check(s, obj, id), args);
        return Finish<R>(s, [&] { return (s.real->functions->*V)(s.real, obj, id, args); });
    }
    static R JNICALL CallV(JNIEnv* env, jobject obj, jmethodID id, va_list args) {
        return Run(env, "V", obj, id, args);
    }
    static R JNICALL CallA(JNIEnv* env, jobject obj, jmethodID id, const jvalue* args) {
        const Scope s(env, N.text, "A");
        s.Arguments(Check(s, obj, id), args);
        return Finish<R>(s, [&] { return (s.real->functions->*A)(s.real, obj, id, args); });
    }
    static R JNICALL Call(JNIEnv* env, jobject obj, jmethodID id, ...) {
        va_list args;
        va_start(args, id);
        if constexpr (std::is_void_v<R>) {
            Run(env, "", obj, id, args);
            va_end(args);
        } else {
            // The result is kept in a variable because va_end has to run after the call and before
            // the return; the void case needs its own branch since it has nothing to keep.
            R result = Run(env, "", obj, id, args);
            va_end(args);
            return result;
        }
    }
};

// The same three forms for a call that names the class whose implementation is to run, instead of
// leaving that choice to the object's class.
template <char Code, class R, Name N, auto V, auto A>
struct Nonvirtual {
    static const MemberRecord& Check(const Scope& s, jobject obj, jclass cls, jmethodID id) {
        // The class is checked before the id because Method may use it to record an id it has not
        // met.
        s.Class(cls, "the class");
        const MemberRecord& m = s.Method(id, cls, false);
        CheckKind(s, m, Code, Dispatch::Nonvirtual);
        // Used here for an instance method: the test wanted is the same, that cls is the declaring
        // class or a subclass of it. The object is then checked separately.
        s.StaticClass(m, cls);
        s.Receiver(m, obj);
        return m;
    }
    static R Run(JNIEnv* env, const char* suffix, jobject obj, jclass cls, jmethodID id,
                 va_list args) {
        const Scope s(env, N.text, suffix);
        s.Arguments(Check(s, obj, cls, id), args);
        return Finish<R>(s, [&] { return (s.real->functions->*V)(s.real, obj, cls, id, args); });
    }
    static R JNICALL CallV(JNIEnv* env, jobject obj, jclass cls, jmethodID id, va_list args) {
        return Run(env, "V", obj, cls, id, args);
    }
    static R JNICALL CallA(JNIEnv* env, jobject obj, jclass cls, jmethodID id, const jvalue* args) {
        const Scope s(env, N.text, "A");
        s.Arguments(Check(s, obj, cls, id), args);
        return Finish<R>(s, [&] { return (s.real->functions->*A)(s.real, obj, cls, id, args); });
    }
    static R JNICALL Call(JNIEnv* env, jobject obj, jclass cls, jmethodID id, ...) {
        va_list args;
        va_start(args, id);
        if constexpr (std::is_void_v<R>) {
            Run(env, "", obj, cls, id, args);
            va_end(args);
        } else {
            R result = Run(env, "", obj, cls, id, args);
            va_end(args);
            return result;
        }
    }
};

// Static calls and NewObject: a class and a method id.
template <Dispatch D, char Code, class R, Name N, auto V, auto A>
struct OnClass {
    // Constructors are looked up as non-static, hence the comparison with Dispatch::Static. The
    // class check comes first for the same reason as in Nonvirtual: an unknown id is recorded
    // through cls.
    static const MemberRecord& Check(const Scope& s, jclass cls, jmethodID id) {
        s.Class(cls, "the class");
        const MemberRecord& m = s.Method(id, cls, D == Dispatch::Static);
        CheckKind(s, m, Code, D);
        s.StaticClass(m, cls);
        return m;
    }
    static R Run(JNIEnv* env, const char* suffix, jclass cls, jmethodID id, va_list args) {
        const Scope s(env, N.text, suffix);
        s.Arguments(Check(s, cls, id), args);
        // D must be passed on, because Finish would otherwise take its default, Virtual, and
        // demand an exception check after NewObject as well.
        return Finish<R, D>(s, [&] { return (s.real->functions->*V)(s.real, cls, id, args); });
    }
    static R JNICALL CallV(JNIEnv* env, jclass cls, jmethodID id, va_list args) {
        return Run(env, "V", cls, id, args);
    }
    static R JNICALL CallA(JNIEnv* env, jclass cls, jmethodID id, const jvalue* args) {
        const Scope s(env, N.text, "A");
        s.Arguments(Check(s, cls, id), args);
        return Finish<R, D>(s, [&] { return (s.real->functions->*A)(s.real, cls, id, args); });
    }
    static R JNICALL Call(JNIEnv* env, jclass cls, jmethodID id, ...) {
        va_list args;
        va_start(args, id);
        // For NewObject, R is jobject, so it takes the branch that keeps the result; only
        // CallStaticVoidMethod takes this one.
        if constexpr (std::is_void_v<R>) {
            Run(env, "", cls, id, args);
            va_end(args);
        } else {
            R result = Run(env, "", cls, id, args);
            va_end(args);
            return result;
        }
    }
};

// Fields ------------------------------------------------------------------------------------

void CheckField(const Scope& s, const MemberRecord& f, char code, bool isStatic) {
    // The access kind is compared before the type. GetIntField on a static field is therefore
    // reported as an instance access to a static field, whatever the field's type; on an instance
    // field of type long, 'J' against 'I' is reported as a type mismatch.
    if (f.isStatic != isStatic) {
        s.Fatal(s.Function() + " on " + (f.isStatic ? "static" : "instance") + " field " +
                f.Describe() + ": " + (isStatic ? "a static" : "an instance") + " access to " +
                (f.isStatic ? "a static" : "an instance") + " field");
    }
    if (f.code != code) {
        s.Fatal("the field type of " + f.Describe() + " does not match " + s.Function());
    }
}

template <char Code, class T>
void CheckValue(const Scope& s, const MemberRecord& f, T value) {
    // Primitive values need no test beyond the letter that CheckField compared. For references,
    // Ref comes first so that IsInstance is not given a dead one. Null fits any reference field,
    // and a typeSlot of -1, meaning java.lang.Object, accepts any object.
    if constexpr (Code == 'L') {
        s.Ref(value, "the value");
        if (value != nullptr && !IsInstance(s.real, value, f.typeSlot)) {
            s.Fatal("the value, an instance of " + ClassOf(s.real, value) +
                    ", does not fit field " + f.Describe());
        }
    }
}

template <char Code, class T, Name N, auto Member>
struct GetField {
    static T JNICALL Call(JNIEnv* env, jobject obj, jfieldID id) {
        const Scope s(env, N.text);
        // An id not seen before is recorded here with the object's class, so a null object is
        // fatal at this point for such an id.
        const MemberRecord& f = s.Field(id, obj);
        CheckField(s, f, Code, false);
        s.Receiver(f, obj);
        T result = (s.real->functions->*Member)(s.real, obj, id);
        // Reading an object field makes a new local reference that counts towards the limit; for
        // primitive types this does nothing. No exception check is demanded afterwards, as it is
        // for method calls.
        Keep(s, result);
        return result;
    }
};

template <char Code, class T, Name N, auto Member>
struct SetField {
    static void JNICALL Call(JNIEnv* env, jobject obj, jfieldID id, T value) {
        const Scope s(env, N.text);
        const MemberRecord& f = s.Field(id, obj);
        CheckField(s, f, Code, false);
        s.Receiver(f, obj);
        // Has to follow CheckField: typeSlot describes a class only once the field is known to
        // hold a reference.
        CheckValue<Code>(s, f, value);
        (s.real->functions->*Member)(s.real, obj, id, value);
    }
};

template <char Code, class T, Name N, auto Member>
struct GetStaticField {
    static T JNICALL Call(JNIEnv* env, jclass cls, jfieldID id) {
        const Scope s(env, N.text);
        // Must precede Field, which looks the id up by this class and may record it through it.
        s.Class(cls, "the class");
        const MemberRecord& f = s.Field(id, cls, true);
        CheckField(s, f, Code, true);
        s.StaticClass(f, cls);
        T result = (s.real->functions->*Member)(s.real, cls, id);
        Keep(s, result);
        return result;
    }
};

template <char Code, class T, Name N, auto Member>
struct SetStaticField {
    static void JNICALL Call(JNIEnv* env, jclass cls, jfieldID id, T value) {
        const Scope s(env, N.text);
        s.Class(cls, "the class");
        const MemberRecord& f = s.Field(id, cls, true);
        CheckField(s, f, Code, true);
        s.StaticClass(f, cls);
        // The last check before the write, so a value of the wrong class does not reach the field.
        CheckValue<Code>(s, f, value);
        (s.real->functions->*Member)(s.real, cls, id, value);
    }
};

// Ids ---------------------------------------------------------------------------------------

template <bool Static>
jmethodID JNICALL MethodId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const Scope s(env, Static ? "GetStaticMethodID" : "GetMethodID");
    s.Class(cls, "the class");
    jmethodID id = Static ? s.real->GetStaticMethodID(cls, name, signature)
                          : s.real->GetMethodID(cls, name, signature);
    // Recorded at once, while the class is at hand, so later calls find the id without reflection.
    // A null id means that the lookup failed and left a Java exception pending; nothing is
    // recorded then, and the caller gets the null and the exception as the JVM left them.
    if (id != nullptr) RecordMethod(s.real, cls, id, Static);
    return id;
}

template <bool Static>
jfieldID JNICALL FieldId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const Scope s(env, Static ? "GetStaticFieldID" : "GetFieldID");
    s.Class(cls, "the class");
    jfieldID id = Static ? s.real->GetStaticFieldID(cls, name, signature)
                         : s.real->GetFieldID(cls, name, signature);
    // As for methods, a failed lookup is passed back unrecorded, with its exception still pending.
    if (id != nullptr) RecordField(s.real, cls, id, Static);
    return id;
}

jmethodID JNICALL FromReflectedMethod(JNIEnv* env, jobject method) {
    const Scope s(env, "FromReflectedMethod");
    // Tested here because Ref lets null pass.
    if (method == nullptr) s.Fatal("the method is null");
    s.Ref(method, "the method");
    jmethodID id = s.real->FromReflectedMethod(method);
    // There is no class argument to go by, so the record is made from the reflected object itself.
    if (id != nullptr) RecordReflectedMethod(s.real, id, method);
    return id;
}

jfieldID JNICALL FromReflectedField(JNIEnv* env, jobject field) {
    const Scope s(env, "FromReflectedField");
    if (field == nullptr) s.Fatal("the field is null");
    s.Ref(field, "the field");
    jfieldID id = s.real->FromReflectedField(field);
    // The field's record likewise comes from the reflected object, and a null id is passed back
    // without one.
    if (id != nullptr) RecordReflectedField(s.real, id, field);
    return id;
}

void CheckStaticFlag(const Scope& s, const MemberRecord& m, jboolean isStatic) {
    if (m.isStatic != (isStatic == JNI_TRUE)) {
        s.Fatal(std::string("isStatic is ") + (isStatic == JNI_TRUE ? "true" : "false") + " for " +
                (m.isStatic ? "static " : "instance ") + m.Describe());
    }
}

jobject JNICALL ToReflectedMethod(JNIEnv* env, jclass cls, jmethodID id, jboolean isStatic) {
    const Scope s(env, "ToReflectedMethod");
    s.Class(cls, "the class");
    // The flag serves twice: it tells Method how to record an unknown id, and it is then compared
    // with the record, which catches a known instance method passed with JNI_TRUE.
    CheckStaticFlag(s, s.Method(id, cls, isStatic == JNI_TRUE), isStatic);
    jobject result = s.real->ToReflectedMethod(cls, id, isStatic);
    s.Made(result);
    return result;
}

jobject JNICALL ToReflectedField(JNIEnv* env, jclass cls, jfieldID id, jboolean isStatic) {
    const Scope s(env, "ToReflectedField");
    s.Class(cls, "the class");
    // The lookup goes by class as well as id, since an id alone does not identify a field.
    CheckStaticFlag(s, s.Field(id, cls, isStatic == JNI_TRUE), isStatic);
    jobject result = s.real->ToReflectedField(cls, id, isStatic);
    s.Made(result);
    return result;
}

// References --------------------------------------------------------------------------------

std::int8_t IsClassOf(const std::optional<RefInfo>& info) {
    // Without a record the answer stays open (-1), and Scope::Class settles it when it matters.
    return info ? info->isClass : std::int8_t{-1};
}

jobject JNICALL NewGlobalRef(JNIEnv* env, jobject obj) {
    const Scope s(env, "NewGlobalRef");
    // Weak references are allowed here since this call is one of the ways to promote them. The
    // source's record is kept because its isClass answer holds for the new reference too, which
    // refers to the same object.
    const std::optional<RefInfo> info = s.Ref(obj, "the reference", true);
    jobject global = s.real->NewGlobalRef(obj);
    // Null comes back for a null argument or for a weak reference whose object is gone, and must
    // not get a record.
    if (global != nullptr)
        PutRef(global, RefInfo{RefKind::Global, RefState::Live, IsClassOf(info)});
    return global;
}

jweak JNICALL NewWeakGlobalRef(JNIEnv* env, jobject obj) {
    const Scope s(env, "NewWeakGlobalRef");
    const std::optional<RefInfo> info = s.Ref(obj, "the reference", true);
    jweak weak = s.real->NewWeakGlobalRef(obj);
    // Recorded as Weak, so that uses other than promotion, comparison and the like are refused by
    // Scope::Ref.
    if (weak != nullptr) PutRef(weak, RefInfo{RefKind::Weak, RefState::Live, IsClassOf(info)});
    return weak;
}

jobject JNICALL NewLocalRef(JNIEnv* env, jobject obj) {
    const Scope s(env, "NewLocalRef");
    const std::optional<RefInfo> info = s.Ref(obj, "the reference", true);
    jobject local = s.real->NewLocalRef(obj);
    // Made ignores null, which is what promotion gives once the weak reference's object has been
    // collected.
    s.Made(local, IsClassOf(info));
    return local;
}

const char* KindName(RefKind kind) {
    switch (kind) {
        case RefKind::Local:
            return "a local reference";
        case RefKind::Global:
            return "a global reference";
        case RefKind::Weak:
            return "a weak global reference";
    }
    return "a reference";
}

// Global and weak deletions: the right kind, alive. Marked before the JVM frees the slot,
// which another thread may be given at once.
void MarkDeleted(const Scope& s, jobject ref, RefKind kind) {
    if (ref == nullptr) return;
    const std::optional<RefInfo> info = FindRef(ref);
    // A reference without a record cannot be judged, so it is left to the JVM, as null is.
    if (!info) return;
    // The kind is compared before the state: a weak reference given to DeleteGlobalRef is reported
    // as the wrong kind even if it is already deleted.
    if (info->kind != kind) {
        s.Fatal(s.Function() + " on " + KindName(info->kind) + ", not " + KindName(kind));
    }
    if (info->state != RefState::Live) s.Fatal(std::string(KindName(kind)) + " deleted twice");
    SetRefState(ref, RefState::Deleted);
}

void JNICALL DeleteGlobalRef(JNIEnv* env, jobject global) {
    // The rule is given here by hand, as this wrapper does not go through RulesOf. It allows
    // cleanup while an exception is pending.
    const Scope s(env, "DeleteGlobalRef", "", kExceptionOk);
    MarkDeleted(s, global, RefKind::Global);
    s.real->DeleteGlobalRef(global);
}

void JNICALL DeleteWeakGlobalRef(JNIEnv* env, jweak weak) {
    const Scope s(env, "DeleteWeakGlobalRef", "", kExceptionOk);
    MarkDeleted(s, weak, RefKind::Weak);
    s.real->DeleteWeakGlobalRef(weak);
}

void JNICALL DeleteLocalRef(JNIEnv* env, jobject local) {
    const Scope s(env, "DeleteLocalRef", "", kExceptionOk);
    if (local != nullptr) {
        if (const std::optional<RefInfo> info = FindRef(local)) {
            // The kind must be tested first, because Ref accepts a live global reference and would
            // let it through to DeleteLocal.
            if (info->kind != RefKind::Local) {
                s.Fatal("DeleteLocalRef on " + std::string(KindName(info->kind)) +
                        ", not a local reference");
            }
            s.Ref(local, "the reference");  // of this thread, alive
            // Done before the JVM's deletion below, so the checker's record is closed before the
            // JVM can hand out the same slot again.
            DeleteLocal(s.thread, local, *info);
        }
    }
    s.real->DeleteLocalRef(local);
}

jboolean JNICALL IsSameObject(JNIEnv* env, jobject a, jobject b) {
    const Scope s(env, "IsSameObject");
    // Comparing a weak reference with null is how a caller finds out whether its object is gone,
    // so weak references and nulls are both allowed.
    s.Ref(a, "argument 1", true);
    s.Ref(b, "argument 2", true);
    return s.real->IsSameObject(a, b);
}

jobjectRefType JNICALL GetObjectRefType(JNIEnv* env, jobject obj) {
    const Scope s(env, "GetObjectRefType");
    // Any live kind may be asked about, but a reference recorded as deleted is fatal here and does
    // not yield JNIInvalidRefType.
    s.Ref(obj, "the reference", true);
    return s.real->GetObjectRefType(obj);
}

jint JNICALL PushLocalFrame(JNIEnv* env, jint capacity) {
    const Scope s(env, "PushLocalFrame");
    const jint result = s.real->PushLocalFrame(capacity);
    // Follows the JVM's result, so that the checker's frames stay in step with the JVM's; a failed
    // push leaves nothing to pop.
    if (result == JNI_OK) PushFrame(s.thread, FrameKind::Pushed);
    return result;
}

jobject JNICALL PopLocalFrame(JNIEnv* env, jobject result) {
    const Scope s(env, "PopLocalFrame", "", kExceptionOk);
    // Read before the pop, which ends the references of the frame, the result among them.
    const std::optional<RefInfo> info = s.Ref(result, "the result");
    // Guards the frame of the native method itself, which PopLocalFrame must not remove: it is
    // popped only if a PushLocalFrame put it there.
    if (s.thread.Top().kind != FrameKind::Pushed) {
        s.Fatal("PopLocalFrame without a frame of PushLocalFrame to pop");
    }
    jobject moved = s.real->PopLocalFrame(result);
    // Must come before Made, so that the moved reference is counted in the outer frame. If the
    // inner frame held 300 references, the outer one gains just this one.
    PopFrame(s.thread);
    s.Made(moved, IsClassOf(info));
    return moved;
}

// Builds the table of wrappers. The slots start out null, so a function that gets no assignment
// below can be detected by CheckedFunctions.
JNINativeInterface_ MakeTable() {
    JNINativeInterface_ t{};
    using I = JNINativeInterface_;
// One word supplies the slot to fill, the slot to forward to and the text used for messages and
// rules, so these cannot drift apart.
#define STORE_PLAIN(name) t.name = &Plain<#name, &I::name>::Call;
    // A function belongs in this list if the types of its arguments are enough to check it and a
    // reference it returns is a new local one.
    STORE_PLAIN(GetVersion)
    STORE_PLAIN(DefineClass)
    STORE_PLAIN(FindClass)
    STORE_PLAIN(GetSuperclass)
    STORE_PLAIN(IsAssignableFrom)
    STORE_PLAIN(Throw)
    STORE_PLAIN(ThrowNew)
    STORE_PLAIN(ExceptionOccurred)
    STORE_PLAIN(ExceptionDescribe)
    STORE_PLAIN(ExceptionClear)
    STORE_PLAIN(FatalError)
    STORE_PLAIN(EnsureLocalCapacity)
    STORE_PLAIN(AllocObject)
    STORE_PLAIN(GetObjectClass)
    STORE_PLAIN(IsInstanceOf)
    STORE_PLAIN(NewString)
    STORE_PLAIN(GetStringLength)
    STORE_PLAIN(GetStringChars)
    STORE_PLAIN(ReleaseStringChars)
    STORE_PLAIN(NewStringUTF)
    STORE_PLAIN(GetStringUTFLength)
    STORE_PLAIN(GetStringUTFChars)
    STORE_PLAIN(ReleaseStringUTFChars)
    STORE_PLAIN(GetArrayLength)
    STORE_PLAIN(NewObjectArray)
    STORE_PLAIN(GetObjectArrayElement)
    STORE_PLAIN(SetObjectArrayElement)
    STORE_PLAIN(RegisterNatives)
    STORE_PLAIN(UnregisterNatives)
    STORE_PLAIN(MonitorEnter)
    STORE_PLAIN(MonitorExit)
    STORE_PLAIN(GetJavaVM)
    STORE_PLAIN(GetStringRegion)
    STORE_PLAIN(GetStringUTFRegion)
    STORE_PLAIN(GetPrimitiveArrayCritical)
    STORE_PLAIN(ReleasePrimitiveArrayCritical)
    STORE_PLAIN(GetStringCritical)
    STORE_PLAIN(ReleaseStringCritical)
    STORE_PLAIN(ExceptionCheck)
    STORE_PLAIN(NewDirectByteBuffer)
    STORE_PLAIN(GetDirectBufferAddress)
    STORE_PLAIN(GetDirectBufferCapacity)
    STORE_PLAIN(GetModule)
#define STORE_ARRAYS(Type)                    \
    STORE_PLAIN(New##Type##Array)             \
    STORE_PLAIN(Get##Type##ArrayElements)     \
    STORE_PLAIN(Release##Type##ArrayElements) \
    STORE_PLAIN(Get##Type##ArrayRegion)       \
    STORE_PLAIN(Set##Type##ArrayRegion)
    STORE_ARRAYS(Boolean)
    STORE_ARRAYS(Byte)
    STORE_ARRAYS(Char)
    STORE_ARRAYS(Short)
    STORE_ARRAYS(Int)
    STORE_ARRAYS(Long)
    STORE_ARRAYS(Float)
    STORE_ARRAYS(Double)
#undef STORE_ARRAYS
#undef STORE_PLAIN

#define STORE_CALLS(Type, R, Code)                                                            \
    {                                                                                         \
        using V = Virtual<Code, R, "Call" #Type "Method", &I::Call##Type##MethodV,            \
                          &I::Call##Type##MethodA>;                                           \
        t.Call##Type##Method = &V::Call;                                                      \
        t.Call##Type##MethodV = &V::CallV;                                                    \
        t.Call##Type##MethodA = &V::CallA;                                                    \
        using N =                                                                             \
            Nonvirtual<Code, R, "CallNonvirtual" #Type "Method",                              \
                       &I::CallNonvirtual##Type##MethodV, &I::CallNonvirtual##Type##MethodA>; \
        t.CallNonvirtual##Type##Method = &N::Call;                                            \
        t.CallNonvirtual##Type##MethodV = &N::CallV;                                          \
        t.CallNonvirtual##Type##MethodA = &N::CallA;                                          \
        using S = OnClass<Dispatch::Static, Code, R, "CallStatic" #Type "Method",             \
                          &I::CallStatic##Type##MethodV, &I::CallStatic##Type##MethodA>;      \
        t.CallStatic##Type##Method = &S::Call;                                                \
        t.CallStatic##Type##MethodV = &S::CallV;                                              \
        t.CallStatic##Type##MethodA = &S::CallA;                                              \
    }
#define STORE_FIELDS(Type, T, Code)                                                            \
    t.Get##Type##Field = &GetField<Code, T, "Get" #Type "Field", &I::Get##Type##Field>::Call;  \
    t.Set##Type##Field = &SetField<Code, T, "Set" #Type "Field", &I::Set##Type##Field>::Call;  \
    t.GetStatic##Type##Field =                                                                 \
        &GetStaticField<Code, T, "GetStatic" #Type "Field", &I::GetStatic##Type##Field>::Call; \
    t.SetStatic##Type##Field =                                                                 \
        &SetStaticField<Code, T, "SetStatic" #Type "Field", &I::SetStatic##Type##Field>::Call;
#define STORE_TYPE(Type, T, Code) STORE_CALLS(Type, T, Code) STORE_FIELDS(Type, T, Code)
    STORE_TYPE(Object, jobject, 'L')
    STORE_TYPE(Boolean, jboolean, 'Z')
    STORE_TYPE(Byte, jbyte, 'B')
    STORE_TYPE(Char, jchar, 'C')
    STORE_TYPE(Short, jshort, 'S')
    STORE_TYPE(Int, jint, 'I')
    STORE_TYPE(Long, jlong, 'J')
    STORE_TYPE(Float, jfloat, 'F')
    STORE_TYPE(Double, jdouble, 'D')
    STORE_CALLS(Void, void, 'V')
#undef STORE_TYPE
#undef STORE_FIELDS
#undef STORE_CALLS
    {
        using New =
            OnClass<Dispatch::New, 'V', jobject, "NewObject", &I::NewObjectV, &I::NewObjectA>;
        // The 'V' above merely fills the template parameter, since CheckKind returns before
        // comparing letters for a constructor.
        t.NewObject = &New::Call;
        t.NewObjectV = &New::CallV;
        t.NewObjectA = &New::CallA;
    }
    // Id lookups are not plain because their results have to be recorded for the later call and
    // field checks.
    t.GetMethodID = &MethodId<false>;
    t.GetStaticMethodID = &MethodId<true>;
    t.GetFieldID = &FieldId<false>;
    t.GetStaticFieldID = &FieldId<true>;
    t.FromReflectedMethod = &FromReflectedMethod;
    t.FromReflectedField = &FromReflectedField;
    t.ToReflectedMethod = &ToReflectedMethod;
    t.ToReflectedField = &ToReflectedField;
    // The reference functions are not plain either: some must accept weak references, which the
    // plain check refuses, and the others change the checker's records of references or frames.
    t.NewGlobalRef = &NewGlobalRef;
    t.DeleteGlobalRef = &DeleteGlobalRef;
    t.NewWeakGlobalRef = &NewWeakGlobalRef;
    t.DeleteWeakGlobalRef = &DeleteWeakGlobalRef;
    t.NewLocalRef = &NewLocalRef;
    t.DeleteLocalRef = &DeleteLocalRef;
    t.IsSameObject = &IsSameObject;
    t.GetObjectRefType = &GetObjectRefType;
    t.PushLocalFrame = &PushLocalFrame;
    t.PopLocalFrame = &PopLocalFrame;
    return t;
}

}  // namespace

// The table is built on the first call; C++ makes the initialisation of a local static happen once
// even if threads race for it. It lasts as long as the process, so environments may keep the
// pointer.
const JNINativeInterface_* CheckedFunctions() {
    static const JNINativeInterface_ table = [] {
        JNINativeInterface_ made = MakeTable();
        // Every function is checked: a slot left empty would crash the caller instead.
        const auto* slots = reinterpret_cast<void* const*>(&made);
        // JNI reserves the first four slots, which stay null, so the scan starts at slot 4,
        // GetVersion. If jni.h declares a function that MakeTable does not assign, the process
        // ends here with that slot's number.
        for (std::size_t i = 4; i < sizeof made / sizeof(void*); ++i) {
            if (slots[i] == nullptr) {
                Fatal("the JNI checker", "function slot " + std::to_string(i) + " is not checked");
            }
        }
        return made;
    }();
    return &table;
}

}  // namespace store::desktop::jnicheck

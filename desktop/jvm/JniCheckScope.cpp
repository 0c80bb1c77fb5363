/*
 * Holds the checks a wrapped JNI call runs around its forwarding to the JVM. The constructor
 * settles that the caller is on the right thread and that the call is allowed in the present
 * critical and exception state; the other methods then look up references and member ids and
 * compare them with the recorded classes. A failed check ends in Fatal, which does not return, so
 * the code after a check may rely on it. What must outlive one call, such as the critical depth
 * and the still unchecked method call, is kept in ThreadState.
 */
#include "desktop/jvm/JniCheckScope.h"

#include "desktop/jvm/JniCheckReport.h"

namespace store::desktop::jnicheck {
namespace {

// The env a caller holds is really a CheckedEnv, whose owner is compared with the current thread's
// state; a thread without a state fails too. The free Fatal is used because this runs while
// Scope's members are being initialised, before function_ and suffix_ are set, so the message
// lacks the suffix.
ThreadState& Owner(JNIEnv* env, const char* function) {
    auto* checked = reinterpret_cast<CheckedEnv*>(env);
    ThreadState* self = CurrentThreadOrNull();
    if (self != checked->thread) {
        Fatal(function, "a JNIEnv used on another thread than its own (thread " +
                            ThreadName(checked->thread->id) +
                            "): each thread has its own, from GetEnv or AttachCurrentThread");
    }
    return *checked->thread;
}

std::string Ordinal(std::size_t index) {
    return "argument " + std::to_string(index + 1);
}

}  // namespace

Scope::Scope(JNIEnv* env, const char* function, const char* suffix, unsigned rules)
    : real(reinterpret_cast<CheckedEnv*>(env)->real),
      thread(Owner(env, function)),
      function_(function),
      suffix_(suffix) {
    if (thread.critical > 0 && (rules & kCriticalOk) == 0) {
        Fatal("a JNI call inside a critical region (between Get*Critical and Release*Critical)");
    }
    // A call that may not run with an exception pending must also follow a check. After
    // CallVoidMethod, FindClass warns and drops the mark, so one unchecked call gives one warning,
    // even if nothing was thrown; DeleteLocalRef skips this block and leaves the mark for the next
    // call.
    if ((rules & kExceptionOk) == 0) {
        if (thread.uncheckedCall != nullptr) {
            Warn(std::string("WARNING in native method: JNI call made without checking "
                             "exceptions when required to from ") +
                 thread.uncheckedCall + " (JNI checker, at " + Function() + ")");
            thread.uncheckedCall = nullptr;
        }
        if (real->ExceptionCheck()) PendingException();
    }
    if ((rules & kClearsCheck) != 0) thread.uncheckedCall = nullptr;
}

void Scope::Fatal(const std::string& text) const {
    jnicheck::Fatal(Function(), text);
}

// The exception is cleared before Text asks for its message, since toString is Java code and must
// not be called with one pending.
void Scope::PendingException() const {
    jthrowable pending = real->ExceptionOccurred();
    real->ExceptionClear();
    Fatal("JNI " + Function() + " called with pending exception " + Text(real, pending) +
          " (only ExceptionCheck, ExceptionOccurred, ExceptionClear, ExceptionDescribe, the "
          "Delete*Ref and Release* calls, PopLocalFrame and MonitorExit may be called then)");
}

// An empty result means null or a reference without a record. Both pass here, so a caller that
// cannot accept null has to test for it itself.
std::optional<RefInfo> Scope::Ref(jobject ref, const std::string& what, bool weakOk) const {
    if (ref == nullptr) return std::nullopt;
    std::optional<RefInfo> info = FindRef(ref);
    if (!info) return info;
    switch (info->kind) {
        case RefKind::Local:
            // The owner is compared before the state, so a dead reference of another thread is
            // reported as the wrong thread's, with its state added.
            if (info->thread != thread.id) {
                Fatal(what + " is a local reference of thread " + ThreadName(info->thread) +
                      (info->state == RefState::Live ? "" : " (no longer valid there either)") +
                      ", used on another thread: a local reference is valid only on the thread "
                      "that made it (make a global reference to share it)");
            }
            if (info->state == RefState::Deleted) {
                Fatal(what + " is a local reference used after DeleteLocalRef deleted it");
            }
            if (info->state == RefState::FrameEnded) {
                Fatal(what +
                      " is a local reference used after the native frame (or PushLocalFrame) "
                      "that made it ended");
            }
            break;
        case RefKind::Global:
            if (info->state != RefState::Live) {
                Fatal(what + " is a global reference used after DeleteGlobalRef deleted it");
            }
            break;
        case RefKind::Weak:
            if (info->state != RefState::Live) {
                Fatal(what + " is a weak global reference used after DeleteWeakGlobalRef");
            }
            if (!weakOk) {
                Fatal(what +
                      " is a weak global reference used without promotion: make a local or "
                      "global reference of it first (NewLocalRef or NewGlobalRef) and check that "
                      "for null");
            }
            break;
    }
    return info;
}

void Scope::Class(jclass cls, const std::string& what) const {
    if (cls == nullptr) Fatal(what + " is null where a jclass is wanted");
    const std::optional<RefInfo> info = Ref(cls, what);
    bool isClass = false;
    // isClass caches an answer: 1 is a class, 0 is not, and a negative value means not yet known.
    // The JVM is asked in that last case or without a record, and the answer is kept for later
    // checks of the same reference.
    if (info && info->isClass >= 0) {
        isClass = info->isClass == 1;
    } else {
        isClass = IsClassObject(real, cls);
        if (info) SetRefIsClass(cls, isClass);
    }
    if (!isClass) {
        Fatal(what + " is an instance of " + ClassOf(real, cls) +
              " where a jclass (a java.lang.Class) is wanted");
    }
}

void Scope::Receiver(const MemberRecord& member, jobject obj) const {
    const std::string kind = member.method ? "method " : "field ";
    if (obj == nullptr) Fatal("the object is null for instance " + kind + member.Describe());
    Ref(obj, "the object");
    // The instance test precedes the jclass test because a Class object is itself a valid receiver
    // for members of java.lang.Class or java.lang.Object; the second test merely picks a clearer
    // message.
    if (IsInstance(real, obj, member.ownerSlot)) return;
    if (IsClassObject(real, obj)) {
        Fatal("a jclass (" + ClassName(real, static_cast<jclass>(obj)) +
              ") where an object is wanted: instance " + kind + member.Describe() +
              " needs an instance of " + member.owner);
    }
    Fatal("the object, an instance of " + ClassOf(real, obj) + ", is not an instance of " +
          member.owner + ", the declaring class of " + kind + member.Describe());
}

void Scope::StaticClass(const MemberRecord& member, jclass cls) const {
    Class(cls, "the class");
    if (IsSubclass(real, cls, member.ownerSlot)) return;
    Fatal("the class " + ClassName(real, cls) + " is not " + member.owner +
          " or a subclass of it, the declaring class of " + (member.method ? "method " : "field ") +
          member.Describe());
}

void Scope::Argument(const MemberRecord& method, std::size_t index, jobject arg) const {
    Ref(arg, Ordinal(index));
    if (arg == nullptr) return;
    const Param& param = method.params[index];
    if (IsInstance(real, arg, param.slot)) return;
    Fatal(Ordinal(index) + " of " + method.Describe() + " is " +
          (IsClassObject(real, arg) ? "a jclass (" + ClassName(real, static_cast<jclass>(arg)) + ")"
                                    : "an instance of " + ClassOf(real, arg)) +
          ", which does not fit the parameter type " + param.type);
}

void Scope::Arguments(const MemberRecord& method, va_list args) const {
    va_list copy;
    // Works on a copy because the caller's list still has to go to the JVM from its first
    // argument. Primitives are read too, to advance the list: for (JLjava/lang/String;)V the jlong
    // is taken before the reference at index 1 can be reached.
    va_copy(copy, args);
    for (std::size_t i = 0; i < method.params.size(); ++i) {
        switch (method.params[i].code) {
            case 'L':
                Argument(method, i, va_arg(copy, jobject));
                break;
            case 'J':
                (void)va_arg(copy, jlong);
                break;
            case 'F':
            case 'D':
                (void)va_arg(copy, jdouble);  // a float is promoted to double in a va_list
                break;
            default:
                (void)va_arg(copy, jint);  // boolean, byte, char, short are promoted to int
                break;
        }
    }
    va_end(copy);
}

void Scope::Arguments(const MemberRecord& method, const jvalue* args) const {
    for (std::size_t i = 0; i < method.params.size(); ++i) {
        if (method.params[i].code == 'L') {
            if (args == nullptr) Fatal("the argument array is null for " + method.Describe());
            Argument(method, i, args[i].l);
        }
    }
}

const MemberRecord& Scope::Method(jmethodID id, jclass cls, bool isStatic) const {
    if (id == nullptr) Fatal("the method id is null");
    // A known record is returned even if its isStatic differs from the one asked for; the caller
    // reports that mismatch.
    if (const MemberRecord* known = FindMethod(id)) return *known;
    return RecordMethod(real, cls, id, isStatic);
}

const MemberRecord& Scope::Field(jfieldID id, jclass cls, bool isStatic) const {
    if (id == nullptr) Fatal("the field id is null");
    if (const MemberRecord* known = FindField(real, id, nullptr, cls)) return *known;
    return RecordField(real, cls, id, isStatic);
}

namespace {

// An id first met in a call on `obj`: recorded with the object's class.
template <class Id, class Find, class Record>
const MemberRecord& RecordFor(const Scope& scope, Id id, jobject obj, Find find, Record record) {
    if (id == nullptr) scope.Fatal("the id is null");
    // Known ids leave before the null test, so that a null object is reported by Receiver, which
    // can name the member.
    if (const MemberRecord* known = find(id, obj)) return *known;
    if (obj == nullptr) scope.Fatal("the object is null");
    scope.Ref(obj, "the object");
    jclass cls = scope.real->GetObjectClass(obj);
    const MemberRecord& result = record(scope.real, cls, id, false);
    // Made and deleted on the JVM's own environment, so this class reference is not counted among
    // the caller's locals.
    scope.real->DeleteLocalRef(cls);
    return result;
}

}  // namespace

const MemberRecord& Scope::Method(jmethodID id, jobject obj) const {
    return RecordFor(
        *this, id, obj, [](jmethodID m, jobject) { return FindMethod(m); }, RecordMethod);
}

const MemberRecord& Scope::Field(jfieldID id, jobject obj) const {
    return RecordFor(
        *this, id, obj, [&](jfieldID f, jobject o) { return FindField(real, f, o, nullptr); },
        RecordField);
}

void Scope::Made(jobject ref, std::int8_t isClass) const {
    if (ref == nullptr) return;
    // The limit itself passes: a count of 512 is accepted and 513 is fatal.
    if (AddLocal(thread, ref, isClass) > kLocalLimit) {
        Fatal("local reference table overflow (max=" + std::to_string(kLocalLimit) +
              "): more than " + std::to_string(kLocalLimit) +
              " live local references in one native frame; delete them with DeleteLocalRef "
              "in loops, or use PushLocalFrame");
    }
}

}  // namespace store::desktop::jnicheck

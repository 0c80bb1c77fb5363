#pragma once

// One checked JNI call: who calls (the thread that owns the environment), whether the call is
// allowed now (pending exception, critical region), and the checks of its references, classes,
// receivers and arguments. Every check that fails ends the process with one message.

#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>

#include "desktop/jvm/JniCheckMembers.h"
#include "desktop/jvm/JniCheckThreads.h"

namespace store::desktop::jnicheck {

// What a JNI function may do that most may not.
enum Rules : unsigned {
    kDefault = 0,
    kExceptionOk = 1,  // callable with an exception pending
    kClearsCheck = 2,  // looks at the pending exception (ExceptionCheck and its kin)
    kCriticalOk = 4,   // callable inside a Get*Critical region
};

// Android's limit of live local references in one native frame.
inline constexpr int kLocalLimit = 512;

class Scope {
  public:
    Scope(JNIEnv* env, const char* function, const char* suffix = "", unsigned rules = kDefault);

    [[noreturn]] void Fatal(const std::string& text) const;

    // A reference the call is given: alive, of this thread if local; a weak global only where
    // `weakOk` (promotion, comparison). Returns what the checker knows of it.
    std::optional<RefInfo> Ref(jobject ref, const std::string& what, bool weakOk = false) const;
    // A jclass the call is given: not null, and a java.lang.Class.
    void Class(jclass cls, const std::string& what) const;
    // The receiver of an instance method or field: not null, an instance of the declaring class.
    void Receiver(const MemberRecord& member, jobject obj) const;
    // The class of a static method or field: the declaring class or a subclass of it.
    void StaticClass(const MemberRecord& member, jclass cls) const;
    // An argument of a method call, against the method's parameter `index`.
    void Argument(const MemberRecord& method, std::size_t index, jobject arg) const;
    void Arguments(const MemberRecord& method, va_list args) const;
    void Arguments(const MemberRecord& method, const jvalue* args) const;

    // The record of an id the call is given (recorded now if the checker had not seen it).
    const MemberRecord& Method(jmethodID id, jclass cls, bool isStatic) const;
    const MemberRecord& Field(jfieldID id, jclass cls, bool isStatic) const;
    // The same for an instance method or field of `obj`'s class.
    const MemberRecord& Method(jmethodID id, jobject obj) const;
    const MemberRecord& Field(jfieldID id, jobject obj) const;

    // A local reference the call made.
    void Made(jobject ref, std::int8_t isClass = -1) const;
    // The call went into Java: its exception must be checked before the next JNI call.
    void MustCheck() const { thread.uncheckedCall = function_; }

    std::string Function() const { return std::string(function_) + suffix_; }

    JNIEnv* real;
    ThreadState& thread;

  private:
    [[noreturn]] void PendingException() const;

    const char* function_;
    const char* suffix_;
};

}  // namespace store::desktop::jnicheck

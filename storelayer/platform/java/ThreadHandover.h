#pragma once

// Hand-overs of native work through Java, made visible to ThreadSanitizer. A native object
// given to Java (a proxy or a runnable as a call argument) reaches the Java thread that calls
// back into it through Java's own synchronization (monitors, queues, thread start), which
// ThreadSanitizer cannot see since the JVM is not instrumented. The giving thread marks the
// object released; native code that Java runs for it marks it acquired. Both are no-ops in
// builds without ThreadSanitizer.

#if defined(__SANITIZE_THREAD__)
#define STORE_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STORE_TSAN_BUILD 1
#endif
#endif

#ifdef STORE_TSAN_BUILD
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace store::java::detail {

#ifdef STORE_TSAN_BUILD
// Everything this thread did so far happens before an acquire on `object`.
inline void HandOverFrom(const void* object) {
    __tsan_release(const_cast<void*>(object));
}
// What threads did before their releases of `object` happens before what this thread does next.
inline void TakeOverFrom(const void* object) {
    __tsan_acquire(const_cast<void*>(object));
}
#else
// Nothing to record without ThreadSanitizer.
inline void HandOverFrom(const void*) {}
inline void TakeOverFrom(const void*) {}
#endif

// Addresses standing for the two directions of a wait in Java (see JavaWait).
inline char toJava;
inline char fromJava;

// Native code that Java runs on its own threads (a proxy's method, a runnable) takes over
// from callers waiting in Java for that work, and hands over to them when it returns.
inline void EnterFromJava() {
    TakeOverFrom(&toJava);
}
inline void LeaveToJava() {
    HandOverFrom(&fromJava);
}

// Scope of a native method Java calls for a box: on every way out it hands over to the
// waiting callers and to the cleaner, which deletes the box after Java's last use.
class ReturnToJava {
  public:
    explicit ReturnToJava(const void* box) : box_(box) {}
    ~ReturnToJava() {
        LeaveToJava();
        HandOverFrom(box_);
    }
    ReturnToJava(const ReturnToJava&) = delete;
    ReturnToJava& operator=(const ReturnToJava&) = delete;

  private:
    const void* box_;
};

}  // namespace store::java::detail

namespace store::java {

// Marks a Java call that hands work to Java threads and waits until it is done (a frame's
// store deliveries, a UI thread's idle wait, a thread's join): what this thread did before
// the call happens before the native code that work runs, and that code happens before what
// this thread does after the call. Construct right before the call; it ends with its scope.
class JavaWait {
  public:
    JavaWait() { detail::HandOverFrom(&detail::toJava); }
    ~JavaWait() { detail::TakeOverFrom(&detail::fromJava); }
    JavaWait(const JavaWait&) = delete;
    JavaWait& operator=(const JavaWait&) = delete;
};

}  // namespace store::java

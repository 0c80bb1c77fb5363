#include "storelayer/platform/java/JavaExceptions.h"

#include <optional>
#include <string>

#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"

namespace store::java::detail {
namespace {

std::optional<std::string> ElementText(JNIEnv* env, jobjectArray parts, jsize index) {
    LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(parts, index)));
    if (!text) return std::nullopt;
    return FromJavaString(env, text.get());
}

// Class and message through plain JNI, for failures while the bridge binds or after it has
// been unbound: its describer lives in the bridge jar, which may be what is missing.
[[noreturn]] void ThrowPlainly(JNIEnv* env, jthrowable error) {
    LocalRef<jclass> cls(env, env->GetObjectClass(error));
    std::string javaClass =
        PlainText(env, cls.get(), "java/lang/Class", "getName").value_or("java.lang.Throwable");
    std::optional<std::string> message = PlainText(env, error, "java/lang/Throwable", "getMessage");
    std::string trace = PlainText(env, error, "java/lang/Throwable", "toString").value_or("");
    throw JavaException(std::move(javaClass), std::move(message), std::move(trace));
}

}  // namespace

std::optional<std::string> PlainText(JNIEnv* env, jobject target, const char* cls,
                                     const char* method) {
    std::optional<std::string> text;
    LocalRef<jclass> type(env, env->FindClass(cls));
    jmethodID id = type ? env->GetMethodID(type.get(), method, "()Ljava/lang/String;") : nullptr;
    if (id != nullptr) {
        LocalRef<jstring> result(env, static_cast<jstring>(env->CallObjectMethod(target, id)));
        if (!env->ExceptionCheck() && result) text = FromJavaString(env, result.get());
    }
    env->ExceptionClear();
    return text;
}

void ThrowIfPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    LocalRef<jthrowable> error(env, env->ExceptionOccurred());
    env->ExceptionClear();
    const JniCache* cache = nullptr;
    try {
        cache = &Cache();
    } catch (const JavaError&) {
    }
    if (cache == nullptr) ThrowPlainly(env, error.get());
    LocalRef<jobjectArray> parts(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(
                 cache->throwablesClass, cache->describeThrowable, error.get())));
    if (env->ExceptionCheck() || !parts) {
        // Describing failed (out of memory, most likely): report what plain JNI can tell.
        env->ExceptionClear();
        ThrowPlainly(env, error.get());
    }
    std::string javaClass = ElementText(env, parts.get(), 0).value_or("java.lang.Throwable");
    std::optional<std::string> message = ElementText(env, parts.get(), 1);
    std::string trace = ElementText(env, parts.get(), 2).value_or("");
    throw JavaException(std::move(javaClass), std::move(message), std::move(trace));
}

bool NoSuchField(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    const JniCache& c = Cache();
    LocalRef<jthrowable> error(env, env->ExceptionOccurred());
    env->ExceptionClear();  // JNI asks nothing else while it is pending
    if (env->IsInstanceOf(error.get(), c.noSuchFieldErrorClass) ||
        env->IsInstanceOf(error.get(), c.noSuchFieldExceptionClass)) {
        return true;
    }
    env->Throw(error.get());
    ThrowIfPending(env);
    return false;
}

namespace {

// Throws a new exception of `cls` built with its (String) constructor `init`.
void ThrowNew(JNIEnv* env, jclass cls, jmethodID init, const char* message) noexcept {
    if (env->ExceptionCheck()) return;
    try {
        // Built from a real UTF-8 text: ThrowNew would read "modified UTF-8".
        LocalRef<jstring> text(env, ToJavaString(env, message));
        LocalRef<jobject> error(env, env->NewObject(cls, init, text.get()));
        if (error) env->Throw(static_cast<jthrowable>(error.get()));
    } catch (...) {
        // No memory for the message.
    }
    // A failed allocation leaves its OutOfMemoryError pending, which is thrown then. When
    // nothing is pending the native method must still fail: throw a plain error (an ASCII
    // text, as ThrowNew reads modified UTF-8).
    if (env->ExceptionCheck()) return;
    jclass fallback = env->FindClass("java/lang/Error");
    if (fallback == nullptr) return;  // FindClass left its own error pending
    env->ThrowNew(fallback, "native code failed and its error could not be described");
    env->DeleteLocalRef(fallback);
}

const JniCache* BoundCache() noexcept {
    try {
        return &Cache();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void ThrowToJava(JNIEnv* env, const std::exception& error) noexcept {
    if (const auto* java = dynamic_cast<const JavaException*>(&error)) {
        const std::string text = java->JavaClass() + ": " + java->what();
        ThrowToJava(env, text.c_str());
    } else if (dynamic_cast<const CallMismatch*>(&error) != nullptr) {
        const JniCache* c = BoundCache();
        if (c == nullptr) return ThrowToJava(env, error.what());
        ThrowNew(env, c->illegalArgumentClass, c->illegalArgumentInit, error.what());
    } else {
        ThrowToJava(env, error.what());
    }
}

void ThrowToJava(JNIEnv* env, const char* message) noexcept {
    const JniCache* c = BoundCache();
    if (c != nullptr) {
        ThrowNew(env, c->nativeExceptionClass, c->nativeExceptionInit, message);
        return;
    }
    // No bridge bound: a plain error, so that the native method still fails.
    if (env->ExceptionCheck()) return;
    jclass fallback = env->FindClass("java/lang/Error");
    if (fallback == nullptr) return;
    env->ThrowNew(fallback, "native code failed while no Java bridge was bound");
    env->DeleteLocalRef(fallback);
}

}  // namespace store::java::detail

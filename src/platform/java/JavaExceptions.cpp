#include "platform/java/JavaExceptions.h"

#include <optional>
#include <string>

#include "platform/java/JavaError.h"
#include "platform/java/JniRuntime.h"
#include "platform/java/JniStrings.h"
#include "platform/java/LocalRef.h"

namespace store::java::detail {
namespace {

std::optional<std::string> ElementText(JNIEnv* env, jobjectArray parts, jsize index) {
    LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(parts, index)));
    if (!text) return std::nullopt;
    return FromJavaString(env, text.get());
}

}  // namespace

void ThrowIfPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    LocalRef<jthrowable> error(env, env->ExceptionOccurred());
    env->ExceptionClear();
    const JniCache* cache = nullptr;
    try {
        cache = &Cache();
    } catch (const JavaError&) {
    }
    if (cache == nullptr || cache->describeThrowable == nullptr) {
        throw JavaException("java.lang.Throwable", std::nullopt, "");
    }
    LocalRef<jobjectArray> parts(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(
                 cache->throwablesClass, cache->describeThrowable, error.get())));
    if (env->ExceptionCheck() || !parts) {
        // Describing failed (out of memory, most likely): report what is certain.
        env->ExceptionClear();
        throw JavaException("java.lang.Throwable", std::nullopt, "");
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

void ThrowToJava(JNIEnv* env, const std::exception& error) noexcept {
    if (const auto* java = dynamic_cast<const JavaException*>(&error)) {
        const std::string text = java->JavaClass() + ": " + java->what();
        ThrowToJava(env, text.c_str());
    } else {
        ThrowToJava(env, error.what());
    }
}

void ThrowToJava(JNIEnv* env, const char* message) noexcept {
    if (env->ExceptionCheck()) return;
    try {
        // Built from a real UTF-8 text: ThrowNew would read "modified UTF-8".
        const JniCache& c = Cache();
        LocalRef<jstring> text(env, ToJavaString(env, message));
        LocalRef<jobject> error(
            env, env->NewObject(c.nativeExceptionClass, c.nativeExceptionInit, text.get()));
        if (error) env->Throw(static_cast<jthrowable>(error.get()));
    } catch (...) {
        // No bridge bound, or no memory for the message.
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

}  // namespace store::java::detail

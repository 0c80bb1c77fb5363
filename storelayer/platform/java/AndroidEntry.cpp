/*
 * Binds the bridge while the native library loads. OnLoad gets the thread's JNIEnv, takes the
 * class loader of one bridge class as the application's, and hands it to Initialize together with
 * the VM. The helpers before it report failure by throwing; OnLoad catches everything, tries to
 * leave an UnsatisfiedLinkError pending and returns JNI_ERR, so no C++ exception crosses into the
 * VM.
 */
#include <string>

#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"

namespace store::java {
namespace {

// A class of the bridge jar; its loader is the application's.
constexpr const char* kAnchorClass = "com/storelayer/bridge/NativeRunnable";

JNIEnv* OnLoadEnv(JavaVM* vm) {
    void* env = nullptr;
    if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK || env == nullptr) {
        throw JavaError("JNI_OnLoad runs on a thread without a JNI 1.6 environment");
    }
    return detail::HookedEnv(static_cast<JNIEnv*>(env));
}

// Returns a local reference the caller must delete; OnLoad wraps it in a LocalRef. FindClass can
// see the application's classes here because, inside JNI_OnLoad, it uses the loader that is
// loading the library.
jobject AnchorLoader(JNIEnv* env) {
    detail::LocalRef<jclass> anchor(env, env->FindClass(kAnchorClass));
    if (!anchor) {
        try {
            detail::ThrowIfPending(env);
        } catch (const JavaException& error) {
            throw JavaError(
                "the bridge's class com.storelayer.bridge.NativeRunnable is not visible "
                "from JNI_OnLoad (" +
                error.JavaClass() + (error.JavaMessage() ? ": " + *error.JavaMessage() : "") +
                "): is the bridge jar in the app, and kept by the shrinker?");
        }
        throw JavaError("the bridge's class com.storelayer.bridge.NativeRunnable was not found");
    }
    detail::LocalRef<jclass> classClass(env, env->GetObjectClass(anchor.get()));
    jmethodID getLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    // A failed lookup leaves a null id and a pending Java exception, so it must stop here, before
    // the id is used.
    detail::ThrowIfPending(env);
    jobject loader = env->CallObjectMethod(anchor.get(), getLoader);
    detail::ThrowIfPending(env);
    if (loader == nullptr) {
        throw JavaError(
            "the bridge's classes were loaded by the boot loader: no application "
            "class loader to bind with");
    }
    return loader;
}

void ThrowLinkError(JNIEnv* env, const std::string& message) noexcept {
    // Still null when OnLoadEnv threw: nothing can be raised in Java, and JNI_ERR alone reports
    // the failure.
    if (env == nullptr) return;
    // The lookups below must not run with an exception pending.
    env->ExceptionClear();
    jclass error = env->FindClass("java/lang/UnsatisfiedLinkError");
    if (error == nullptr) return;  // FindClass left its own error pending
    jmethodID init = env->GetMethodID(error, "<init>", "(Ljava/lang/String;)V");
    jstring text = nullptr;
    if (init != nullptr) {
        try {
            text = detail::ToJavaString(env, message);
        } catch (...) {
        }
    }
    if (text != nullptr) {
        auto thrown = static_cast<jthrowable>(env->NewObject(error, init, text));
        if (thrown != nullptr) env->Throw(thrown);
        env->DeleteLocalRef(thrown);
        env->DeleteLocalRef(text);
    }
    // Fallback for when no message string or exception object could be made; an exception already
    // pending is kept.
    if (!env->ExceptionCheck()) env->ThrowNew(error, "store::java::OnLoad failed");
    env->DeleteLocalRef(error);
}

}  // namespace

jint OnLoad(JavaVM* vm) noexcept {
    JNIEnv* env = nullptr;
    try {
        env = OnLoadEnv(vm);
        detail::LocalRef<jobject> loader(env, AnchorLoader(env));
        Initialize(vm, loader.get());
        return JNI_VERSION_1_6;
    } catch (const std::exception& error) {
        ThrowLinkError(env, std::string("store::java::OnLoad: ") + error.what());
    } catch (...) {
        ThrowLinkError(env, "store::java::OnLoad: unknown C++ exception");
    }
    return JNI_ERR;
}

}  // namespace store::java

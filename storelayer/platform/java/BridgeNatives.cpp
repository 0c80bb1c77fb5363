#include <jni.h>

#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/NativeBox.h"
#include "storelayer/platform/java/NativeEntry.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store::java::detail {

jobject JNICALL InvokeProxyNative(JNIEnv* env, jobject self, jlong handle, jobject method,
                                  jobjectArray args, jint count, jlong kinds, jlongArray values);
void JNICALL RunRunnableNative(JNIEnv* env, jobject self, jlong handle);

namespace {

// Java's cleaner calls this once the object is unreachable, so after every native call made
// for it has returned. While the process exits the box is left alone: what it owns may
// already be destroyed by static destructors.
void JNICALL ReleaseNative(JNIEnv* jvmEnv, jclass, jlong handle) {
    if (Exiting()) return;
    const NativeFrame frame(jvmEnv);  // what the release does with Java runs in this frame
    NativeBox* box = BoxOf<NativeBox>(handle);
    TakeOverFrom(box);
    box->Release();
}

void Register(JNIEnv* env, jclass cls, const JNINativeMethod* methods, jint count) {
    if (env->RegisterNatives(cls, methods, count) != JNI_OK) {
        ThrowIfPending(env);
        throw JavaError("cannot register the bridge's native methods");
    }
}

}  // namespace

void RegisterBridgeNatives(JNIEnv* env, const JniCache& cache) {
    static const JNINativeMethod handler[] = {
        {const_cast<char*>("invokeNative"),
         const_cast<char*>(
             "(JLjava/lang/reflect/Method;[Ljava/lang/Object;IJ[J)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&InvokeProxyNative)}};
    static const JNINativeMethod runnable[] = {{const_cast<char*>("runNative"),
                                                const_cast<char*>("(J)V"),
                                                reinterpret_cast<void*>(&RunRunnableNative)}};
    static const JNINativeMethod cleaner[] = {{const_cast<char*>("release"),
                                               const_cast<char*>("(J)V"),
                                               reinterpret_cast<void*>(&ReleaseNative)}};
    Register(env, cache.handlerClass, handler, 1);
    Register(env, cache.nativeRunnableClass, runnable, 1);
    Register(env, cache.cleanerClass, cleaner, 1);
}

}  // namespace store::java::detail

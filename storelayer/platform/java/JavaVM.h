#pragma once

#include <jni.h>

namespace store::java {

// Binds the bridge to a running JVM with the application's class loader, through which it
// finds every class later (FindClass on a native thread sees only the system loader on
// Android). Registers the natives of the bridge's Java classes. A null loader means the system
// class loader on the desktop and is an error on Android. A failure throws JavaError naming the
// Java exception's class and message, the class loader and the class path; a binding in place
// before stays.
void Initialize(JavaVM* vm, jobject applicationClassLoader);

// The Android entry. Call it from the app's JNI_OnLoad, which runs on the thread that called
// System.loadLibrary: there FindClass searches the loader that loads the library, so the
// bridge takes the application's class loader from its own class
// com.storelayer.bridge.NativeRunnable (the bridge jar must be in the app). Returns the JNI
// version for JNI_OnLoad to return, or JNI_ERR after leaving a java.lang.UnsatisfiedLinkError
// pending that says what failed (System.loadLibrary throws it):
//
//     extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
//         return store::java::OnLoad(vm);
//     }
//
// An app whose JNI_OnLoad does more work calls it first and returns its result on JNI_ERR.
// The one symbol the layer exports (it is built with hidden visibility): a JNI_OnLoad in
// another library of the app reaches it too.
JNIEXPORT jint OnLoad(JavaVM* vm) noexcept;

// Unbinds the bridge; later calls fail with JavaError("no Java environment").
void Shutdown();

bool Available();

// The JNI environment of this thread, attaching a native thread on first use (as a named
// daemon; it detaches when the thread ends). Throws JavaError when no JVM is bound. On a thread
// the bridge attached, or one declared by ThreadStaysAttached, it is one read of what the
// bridge kept for the thread; on other threads it asks the JVM each time.
JNIEnv* Env();

// Declares that this thread, attached to the bound JVM by someone other than the bridge (the
// thread that created the JVM, a native thread the app attached itself), stays attached until
// it ends, so that the bridge keeps its environment instead of asking the JVM on every call.
// Never call it on a thread whose owner may detach it while it runs. Throws JavaError when no
// JVM is bound or the thread is not attached.
void ThreadStaysAttached();

// Android 10 and later block non-SDK members of platform classes (java.*, javax.*, android.*)
// for apps that target API 29 or later; HotSpot does not. With this check on, every field and
// method the bridge resolves on a platform class (its own ids when it binds, by-name calls,
// field reads) must be public, or the lookup fails with JavaError naming the member. With it
// on, the bridge also records each platform member it resolves and puts it to an API reference
// if one is set (PublicApi.h: ReachedApi, SetApiReference). Tests turn it on before binding;
// it costs a few reflection calls once per resolved member. Off by default.
void SetPublicApiCheck(bool on) noexcept;
bool PublicApiCheck() noexcept;

}  // namespace store::java

#pragma once

#include <jni.h>

namespace store::java {

// Binds the bridge to a running JVM. On Android JNI_OnLoad (or the first native call from the
// activity) passes the VM and the application's class loader; the desktop host does the same
// after creating its JVM. Registers the natives of the bridge's Java classes.
void Initialize(JavaVM* vm, jobject applicationClassLoader);

// Unbinds the bridge; later calls fail with JavaError("no Java environment").
void Shutdown();

bool Available();

// The JNI environment of this thread, attaching a native thread on first use (as a named
// daemon; it detaches when the thread ends). Throws JavaError when no JVM is bound.
JNIEnv* Env();

}  // namespace store::java

// A native library as an app ships it: its JNI_OnLoad binds the bridge through the Android
// entry. It does not link the layer; the test program that loads it provides the symbol.

#include <jni.h>

#include "storelayer/platform/java/JavaVM.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    return store::java::OnLoad(vm);
}

#pragma once

#include <jni.h>

namespace store::desktop::jnicheck {

// The checked JNI function table that checked environments point to.
const JNINativeInterface_* CheckedFunctions();

}  // namespace store::desktop::jnicheck

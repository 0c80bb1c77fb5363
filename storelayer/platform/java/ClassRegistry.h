#pragma once

#include <jni.h>

namespace store::java::detail {

// One record per Java class the bridge has met, kept for the life of the process, so that a
// class is identified by the address of its record: method caches need no JNI call to tell
// classes apart.
struct ClassInfo {
    jclass cls = nullptr;  // global reference, never released
};

// The record of the class `cls` (any reference to it), made on first sight.
const ClassInfo* InternClass(JNIEnv* env, jclass cls);

}  // namespace store::java::detail

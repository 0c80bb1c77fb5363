#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace store::java::detail {

// Text crosses as real UTF-8 on the native side and UTF-16 on the Java side (JNI's "modified
// UTF-8" differs for supplementary characters and NUL). Invalid input becomes U+FFFD.
jstring ToJavaString(JNIEnv* env, std::string_view utf8);
std::string FromJavaString(JNIEnv* env, jstring text);

struct JniCache;

// Class.getName of a class; the second form for code that runs while the bridge binds.
std::string ClassNameOf(JNIEnv* env, jclass cls);
std::string ClassNameOf(JNIEnv* env, const JniCache& c, jclass cls);

}  // namespace store::java::detail

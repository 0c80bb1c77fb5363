#pragma once

// Bridge internals: the check that the bridge touches only public members of platform classes
// (see SetPublicApiCheck in JavaVM.h).

#include <jni.h>

#include <string>
#include <string_view>

namespace store::java::detail {

struct JniCache;

// Whether a class of this dotted name belongs to the platform: java.*, javax.*, android.*.
bool IsPlatformClassName(std::string_view dottedName) noexcept;

// With the check on: throws JavaError when the member `reflected` (a java.lang.reflect.Member)
// is declared by a platform class and is not public. `what` names the member in the message.
// Does nothing when the check is off.
void RequirePublicMember(JNIEnv* env, const JniCache& c, jobject reflected, std::string_view what);

// The same for a member known by its id.
void RequirePublicMethod(JNIEnv* env, const JniCache& c, jclass cls, jmethodID id, bool isStatic,
                         std::string_view what);
void RequirePublicField(JNIEnv* env, const JniCache& c, jclass cls, jfieldID id, bool isStatic,
                        std::string_view what);

// With the check on: throws JavaError when `cls` (named `dottedName`) is a platform class that
// is not public.
void RequirePublicClass(JNIEnv* env, const JniCache& c, jclass cls, std::string_view dottedName);

}  // namespace store::java::detail

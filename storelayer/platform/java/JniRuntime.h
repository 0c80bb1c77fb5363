#pragma once

// Bridge internals: the bound JVM, the application class loader and the Java classes and
// method ids the bridge uses itself.

#include <jni.h>

#include <string_view>

#include "storelayer/platform/java/BridgeIds.h"
#include "storelayer/platform/java/GlobalRefs.h"

namespace store::java::detail {

// The bound JVM's application class loader and the bridge's own classes (global references)
// and method ids, as BridgeIds.h lists them.
struct JniCache {
    jobject appLoader = nullptr;
#define STORE_DECLARE_CLASS(field, name) jclass field = nullptr;
#define STORE_DECLARE_METHOD(field, cls, name, signature) jmethodID field = nullptr;
    STORE_BRIDGE_CLASSES(STORE_DECLARE_CLASS)
    STORE_BRIDGE_METHODS(STORE_DECLARE_METHOD)
    STORE_BRIDGE_STATIC_METHODS(STORE_DECLARE_METHOD)
#undef STORE_DECLARE_CLASS
#undef STORE_DECLARE_METHOD
};

// Binding without an application class loader falls back to the system loader, except on
// Android, where that loader does not see the app's classes.
#ifdef __ANDROID__
inline constexpr bool kLoaderRequired = true;
#else
inline constexpr bool kLoaderRequired = false;
#endif

// What Initialize does, with the loader rule as a parameter (tests check Android's rule on the
// desktop). A failure is a JavaError naming the Java exception's class and message, the class
// loader and the class path; the binding in place before, if any, stays.
void Bind(JavaVM* vm, jobject applicationClassLoader, bool loaderRequired);

// The cache of the bound JVM; throws JavaError when none is bound.
const JniCache& Cache();

// Whether releasing Java references is still safe: a JVM is bound and the process is not
// tearing down.
bool CanRelease() noexcept;

// Whether the process has begun to exit (static destructors may be running).
bool Exiting() noexcept;

// The environment of this thread for releasing a reference, attaching when needed; null when
// that is not possible. Never throws.
JNIEnv* EnvForRelease() noexcept;

struct ClassInfo;

// The class of that dotted name, through the application class loader; cached per name. The
// returned reference stays owned by the cache.
const ClassInfo* LoadClassInfo(JNIEnv* env, std::string_view dottedName);
jclass LoadClass(JNIEnv* env, std::string_view dottedName);

}  // namespace store::java::detail

#pragma once

// Bridge internals: the bound JVM, the application class loader and the Java classes and
// method ids the bridge uses itself.

#include <jni.h>

#include <string_view>

#include "platform/java/GlobalRefs.h"

namespace store::java::detail {

struct JniCache {
    jobject appLoader = nullptr;
    jclass classLoader = nullptr;
    jclass classClass = nullptr;
    jclass objectClass = nullptr;
    jclass stringClass = nullptr;
    jclass integerClass = nullptr;
    jclass booleanClass = nullptr;
    jclass longClass = nullptr;
    jclass floatClass = nullptr;
    jclass doubleClass = nullptr;
    jclass shortClass = nullptr;
    jclass byteClass = nullptr;
    jclass noSuchFieldErrorClass = nullptr;
    jclass noSuchFieldExceptionClass = nullptr;
    jclass numberClass = nullptr;
    jclass intArrayClass = nullptr;
    jclass runnableClass = nullptr;
    jclass methodClass = nullptr;
    jclass fieldClass = nullptr;
    jclass handlerClass = nullptr;
    jclass nativeRunnableClass = nullptr;
    jclass cleanerClass = nullptr;
    jclass throwablesClass = nullptr;
    jclass nativeExceptionClass = nullptr;
    jclass systemClass = nullptr;

    jmethodID loadClass = nullptr;
    jmethodID forName = nullptr;
    jmethodID classGetName = nullptr;
    jmethodID classGetMethods = nullptr;
    jmethodID classGetConstructors = nullptr;
    jmethodID classGetField = nullptr;
    jmethodID classIsPrimitive = nullptr;
    jmethodID methodGetName = nullptr;
    jmethodID methodGetParameterTypes = nullptr;
    jmethodID methodGetReturnType = nullptr;
    jmethodID methodGetModifiers = nullptr;
    jmethodID methodIsBridge = nullptr;
    jmethodID constructorGetParameterTypes = nullptr;
    jmethodID fieldGetType = nullptr;
    jmethodID fieldGetModifiers = nullptr;
    jmethodID integerValueOf = nullptr;
    jmethodID booleanValueOf = nullptr;
    jmethodID longValueOf = nullptr;
    jmethodID floatValueOf = nullptr;
    jmethodID doubleValueOf = nullptr;
    jmethodID numberIntValue = nullptr;
    jmethodID numberLongValue = nullptr;
    jmethodID numberFloatValue = nullptr;
    jmethodID numberDoubleValue = nullptr;
    jmethodID booleanBooleanValue = nullptr;
    jmethodID describeThrowable = nullptr;
    jmethodID createProxy = nullptr;
    jmethodID createRunnable = nullptr;
    jmethodID identityHashCode = nullptr;
    // The value fields of the boxes, read directly: no call into Java to unbox.
    jfieldID integerValue = nullptr;
    jfieldID booleanValue = nullptr;
    jfieldID longValue = nullptr;
    jfieldID floatValue = nullptr;
    jfieldID doubleValue = nullptr;
    jmethodID nativeExceptionInit = nullptr;
};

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

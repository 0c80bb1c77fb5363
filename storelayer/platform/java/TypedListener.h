#pragma once

// Bridge internals: listener interfaces served through generated Java classes with typed
// native methods (java/gen), the fast way for events from Java. A proxy that prefers it
// (JInterfaceProxy::PreferTypedClass) and whose interface has such a class in the app gets an
// instance of that class as its Java object; any other interface keeps the invocation-handler
// proxy. Both keep the native object alive while Java holds its object, free it after Java
// has collected it, and throw a C++ exception from a bound method to the Java caller.

#include <jni.h>

#include <memory>

namespace store {

class JInterfaceProxy;

namespace java::detail {

// The generated class's slots matched to a proxy's bindings, shared by its Java objects.
struct TypedTable;
struct NativeBox;

// The slot table of `proxy` for the generated class of its interface, or null when the app
// has none. Throws JavaError when a binding names a method the interface lacks.
std::shared_ptr<const TypedTable> TypedTableFor(JNIEnv* env, const JInterfaceProxy& proxy);

// The box a Java object of the generated class holds, and that object made for its handle (a
// local reference; null with a Java exception pending on failure).
std::unique_ptr<NativeBox> NewTypedBox(std::shared_ptr<JInterfaceProxy> proxy,
                                       std::shared_ptr<const TypedTable> table);
jobject NewTypedObject(JNIEnv* env, const TypedTable& table, jlong handle);

}  // namespace java::detail
}  // namespace store

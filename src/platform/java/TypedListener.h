#pragma once

// Bridge internals: listener interfaces served through generated Java classes with typed
// native methods (java/gen), the fast way for events from Java. A proxy that prefers it
// (JInterfaceProxy::PreferTypedClass) and whose interface has such a class in the app gets an
// instance of that class as its Java object; any other interface keeps the invocation-handler
// proxy. Both keep the native object alive while Java holds its object, free it after Java
// has collected it, and throw a C++ exception from a bound method to the Java caller.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/java/JObjectRef.h"
#include "platform/java/JniStrings.h"

namespace store {

class JInterfaceProxy;

namespace java::detail {

// A bound method called from a typed native: its arguments as the generated class passes
// them, widened to long (int, boolean, long), double (float, double) or an object.
using TypedInvoke = std::function<void(JInterfaceProxy&, JNIEnv*, const jvalue*)>;

template <class T>
T TypedArgument(JNIEnv* env, const jvalue& value) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return static_cast<std::int32_t>(value.j);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.j != 0;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return static_cast<std::int64_t>(value.j);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(value.d);
    } else if constexpr (std::is_same_v<T, double>) {
        return value.d;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value.l == nullptr) return std::nullopt;
        return FromJavaString(env, static_cast<jstring>(value.l));
    } else {
        return JObjectRef::Share(env, value.l);
    }
}

template <class Self, class... P>
TypedInvoke TypedInvoker(void (Self::*method)(P...)) {
    return [method](JInterfaceProxy& self, JNIEnv* env, const jvalue* values) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<Self&>(self).*
             method)(TypedArgument<std::remove_cvref_t<P>>(env, values[I])...);
        }
        (std::index_sequence_for<P...>{});
    };
}

template <class Self, class... P>
TypedInvoke TypedInvoker(void (Self::*method)(P...) const) {
    return [method](JInterfaceProxy& self, JNIEnv* env, const jvalue* values) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<const Self&>(self).*
             method)(TypedArgument<std::remove_cvref_t<P>>(env, values[I])...);
        }
        (std::index_sequence_for<P...>{});
    };
}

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

#pragma once

// Template parts of the typed entry of JInterfaceProxy bindings: the arguments of a typed
// native (see TypedListener.h) converted for a bound method.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

class JInterfaceProxy;

namespace java::detail {

// A String argument as text; none for null.
std::optional<std::string> TypedText(JNIEnv* env, jobject text);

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
        return TypedText(env, value.l);
    } else {
        return JObjectRef::Share(env, value.l);
    }
}

// For a const or non-const method of Self taking P...; a const one is called through Self&
// as well.
template <class Self, class... P, class Method>
TypedInvoke TypedInvoker(Method method) {
    return [method](JInterfaceProxy& self, JNIEnv* env, const jvalue* values) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<Self&>(self).*
             method)(TypedArgument<std::remove_cvref_t<P>>(env, values[I])...);
        }
        (std::index_sequence_for<P...>{});
    };
}

}  // namespace java::detail
}  // namespace store

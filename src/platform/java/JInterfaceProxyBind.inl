#pragma once

// Template parts of JInterfaceProxy: binding native methods and converting Java arguments.

#include <type_traits>
#include <utility>

#include "platform/java/TypedListener.h"

namespace store {
namespace java::detail {

// Argument `index` of a proxied call, converted for a bound native parameter.
std::int32_t ProxyIntArgument(JNIEnv* env, jobjectArray args, jsize index);
bool ProxyBooleanArgument(JNIEnv* env, jobjectArray args, jsize index);
std::int64_t ProxyLongArgument(JNIEnv* env, jobjectArray args, jsize index);
float ProxyFloatArgument(JNIEnv* env, jobjectArray args, jsize index);
double ProxyDoubleArgument(JNIEnv* env, jobjectArray args, jsize index);
std::optional<std::string> ProxyTextArgument(JNIEnv* env, jobjectArray args, jsize index);
JObjectRef ProxyObjectArgument(JNIEnv* env, jobjectArray args, jsize index);

}  // namespace java::detail

template <class T>
constexpr JInterfaceProxy::Kind JInterfaceProxy::KindOf() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return Kind::Int;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Kind::Boolean;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Kind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return Kind::Double;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return Kind::Text;
    } else {
        static_assert(std::is_same_v<T, JObjectRef>,
                      "proxy parameters are int32_t, bool, int64_t, float, double, "
                      "std::optional<std::string> or JObjectRef");
        return Kind::Object;
    }
}

template <class T>
T JInterfaceProxy::ArgumentAt(JNIEnv* env, jobjectArray args, jsize index) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return java::detail::ProxyIntArgument(env, args, index);
    } else if constexpr (std::is_same_v<T, bool>) {
        return java::detail::ProxyBooleanArgument(env, args, index);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return java::detail::ProxyLongArgument(env, args, index);
    } else if constexpr (std::is_same_v<T, float>) {
        return java::detail::ProxyFloatArgument(env, args, index);
    } else if constexpr (std::is_same_v<T, double>) {
        return java::detail::ProxyDoubleArgument(env, args, index);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return java::detail::ProxyTextArgument(env, args, index);
    } else {
        return java::detail::ProxyObjectArgument(env, args, index);
    }
}

template <class Self, class... P>
void JInterfaceProxy::Bind(std::string name, void (Self::*method)(P...)) {
    static_assert(std::is_base_of_v<JInterfaceProxy, Self>);
    Binding binding;
    binding.name = std::move(name);
    binding.parameters = {KindOf<std::remove_cvref_t<P>>()...};
    binding.invoke = [method](JInterfaceProxy& self, JNIEnv* env, jobjectArray args) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<Self&>(self).*
             method)(ArgumentAt<std::remove_cvref_t<P>>(env, args, static_cast<jsize>(I))...);
        }
        (std::index_sequence_for<P...>{});
    };
    binding.typed = java::detail::TypedInvoker(method);
    bindings_.push_back(std::move(binding));
}

template <class Self, class... P>
void JInterfaceProxy::Bind(std::string name, void (Self::*method)(P...) const) {
    static_assert(std::is_base_of_v<JInterfaceProxy, Self>);
    Binding binding;
    binding.name = std::move(name);
    binding.parameters = {KindOf<std::remove_cvref_t<P>>()...};
    binding.invoke = [method](JInterfaceProxy& self, JNIEnv* env, jobjectArray args) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<const Self&>(self).*
             method)(ArgumentAt<std::remove_cvref_t<P>>(env, args, static_cast<jsize>(I))...);
        }
        (std::index_sequence_for<P...>{});
    };
    binding.typed = java::detail::TypedInvoker(method);
    bindings_.push_back(std::move(binding));
}

}  // namespace store

#pragma once

// Template parts of JInterfaceProxy: binding native methods and converting Java arguments.

#include <cassert>
#include <type_traits>
#include <utility>

#include "storelayer/platform/java/TypedArguments.h"

namespace store {
namespace java::detail {

// Argument `index` of a proxied call, converted for a bound native parameter; a CallMismatch
// when the Java argument is not of that kind.
std::int32_t ProxyIntArgument(const ProxyArguments& args, std::size_t index);
bool ProxyBooleanArgument(const ProxyArguments& args, std::size_t index);
std::int64_t ProxyLongArgument(const ProxyArguments& args, std::size_t index);
float ProxyFloatArgument(const ProxyArguments& args, std::size_t index);
double ProxyDoubleArgument(const ProxyArguments& args, std::size_t index);
std::optional<std::string> ProxyTextArgument(const ProxyArguments& args, std::size_t index);
JObjectRef ProxyObjectArgument(const ProxyArguments& args, std::size_t index);

// The C++ types a bound method may take: those of the kinds Int to Object, text as
// std::optional<std::string> (none for null).
template <class T>
constexpr bool kProxyParameter = std::is_same_v<T, std::optional<std::string>> ||
                                 (KindOf<T>() != Kind::Text && KindOf<T>() != Kind::Void);

}  // namespace java::detail

template <class T>
T JInterfaceProxy::ArgumentAt(const java::detail::ProxyArguments& args, std::size_t index) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return java::detail::ProxyIntArgument(args, index);
    } else if constexpr (std::is_same_v<T, bool>) {
        return java::detail::ProxyBooleanArgument(args, index);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return java::detail::ProxyLongArgument(args, index);
    } else if constexpr (std::is_same_v<T, float>) {
        return java::detail::ProxyFloatArgument(args, index);
    } else if constexpr (std::is_same_v<T, double>) {
        return java::detail::ProxyDoubleArgument(args, index);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return java::detail::ProxyTextArgument(args, index);
    } else {
        return java::detail::ProxyObjectArgument(args, index);
    }
}

// Const and non-const methods alike: a const method is called through Self& as well.
template <class Self, class... P, class Method>
JInterfaceProxy::Binding JInterfaceProxy::BindingOf(std::string name, Method method) {
    static_assert(std::is_base_of_v<JInterfaceProxy, Self>);
    static_assert(sizeof...(P) <= kMaxParameters, "a proxy method takes at most 16 parameters");
    static_assert((java::detail::kProxyParameter<std::remove_cvref_t<P>> && ...),
                  "proxy parameters are int32_t, bool, int64_t, float, double, "
                  "std::optional<std::string> or JObjectRef");
    Binding binding;
    binding.name = std::move(name);
    binding.parameters = {java::detail::KindOf<P>()...};
    binding.invoke = [method](JInterfaceProxy& self, const java::detail::ProxyArguments& args) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (static_cast<Self&>(self).*method)(ArgumentAt<std::remove_cvref_t<P>>(args, I)...);
        }
        (std::index_sequence_for<P...>{});
    };
    binding.typed = java::detail::TypedInvoker<Self, P...>(method);
    return binding;
}

template <class Self, class... P>
JInterfaceProxy::Binding JInterfaceProxy::MakeBinding(std::string name,
                                                      void (Self::*method)(P...)) {
    return BindingOf<Self, P...>(std::move(name), method);
}

template <class Self, class... P>
JInterfaceProxy::Binding JInterfaceProxy::MakeBinding(std::string name,
                                                      void (Self::*method)(P...) const) {
    return BindingOf<Self, P...>(std::move(name), method);
}

template <class Self, class... P>
void JInterfaceProxy::Bind(std::string name, void (Self::*method)(P...)) {
    assert(bindings_ == &ownBindings_ && "an object served by a shared table binds nothing");
    ownBindings_.push_back(MakeBinding(std::move(name), method));
}

template <class Self, class... P>
void JInterfaceProxy::Bind(std::string name, void (Self::*method)(P...) const) {
    assert(bindings_ == &ownBindings_ && "an object served by a shared table binds nothing");
    ownBindings_.push_back(MakeBinding(std::move(name), method));
}

template <class Self, class... P>
void JInterfaceProxy::BindingTable::Bind(std::string name, void (Self::*method)(P...)) {
    bindings.push_back(MakeBinding(std::move(name), method));
}

}  // namespace store

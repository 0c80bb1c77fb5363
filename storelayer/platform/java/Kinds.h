#pragma once

// Bridge internals: the kinds of values the bridge passes to Java and takes back, and the Java
// types JNI carries them as.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace store {

class JObjectRef;

namespace java::detail {

// A value's kind, whichever way it crosses: a by-name argument (the first eleven, numbered as
// the alternatives of JArg::Value), a call's result (Void to Object), a prepared parameter or
// a proxy's bound parameter (Int to Object).
enum class Kind : std::uint8_t {
    Int,
    Boolean,
    Long,
    Float,
    Double,
    Text,
    Object,
    Class,
    Proxy,
    Runnable,
    IntArray,
    Void,
};

// Java types as JNI calls them: the primitive types, and Ref for every reference type.
enum class JType : std::uint8_t { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, Ref };

constexpr bool IsReferenceKind(Kind kind) {
    return kind >= Kind::Text && kind != Kind::Void;
}

// The Java type a value of the kind is as it is, with no conversion: its primitive type, Void,
// or Ref.
constexpr JType OwnType(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return JType::Int;
        case Kind::Boolean:
            return JType::Boolean;
        case Kind::Long:
            return JType::Long;
        case Kind::Float:
            return JType::Float;
        case Kind::Double:
            return JType::Double;
        case Kind::Void:
            return JType::Void;
        default:
            return JType::Ref;
    }
}

// The kind as messages name it: "int", "text", "nothing" for Void.
const char* KindName(Kind kind);

// The kind of the C++ type of a result or a typed parameter: void, std::int32_t, bool,
// std::int64_t, float, double, text (std::optional<std::string>, and std::string_view or
// std::string for a prepared parameter) or JObjectRef.
template <class A>
constexpr Kind KindOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_void_v<T>) {
        return Kind::Void;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return Kind::Int;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Kind::Boolean;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Kind::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return Kind::Double;
    } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::optional<std::string>>) {
        return Kind::Text;
    } else {
        static_assert(std::is_same_v<T, JObjectRef>,
                      "typed kinds are int32_t, bool, int64_t, float, double, text "
                      "(std::optional<std::string>; std::string_view for prepared parameters) "
                      "and JObjectRef");
        return Kind::Object;
    }
}

}  // namespace java::detail
}  // namespace store

#pragma once

// Bridge internals: the vocabulary of by-name calls.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JniCall.h"
#include "storelayer/platform/java/Kinds.h"

namespace store::java::detail {

enum class CallType : std::uint8_t { Instance, Static, Constructor };

// Applies X to every C++ result type of the bridge's calls; the explicit instantiations of
// JObjectRef::Call and JClassRef::CallStatic take their list from here.
#define STORE_FOR_EACH_RESULT_TYPE(X) \
    X(void)                           \
    X(std::int32_t)                   \
    X(bool)                           \
    X(std::int64_t)                   \
    X(float)                          \
    X(double)                         \
    X(std::optional<std::string>)     \
    X(JObjectRef)

// An argument's kind is the index of its alternative in JArg::Value.
template <Kind K, class T>
constexpr bool kArgumentIs =
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(K), JArg::Value>, T>;
static_assert(std::variant_size_v<JArg::Value> == static_cast<std::size_t>(Kind::IntArray) + 1);
static_assert(kArgumentIs<Kind::Int, std::int32_t> && kArgumentIs<Kind::Boolean, bool> &&
              kArgumentIs<Kind::Long, std::int64_t> && kArgumentIs<Kind::Float, float> &&
              kArgumentIs<Kind::Double, double> && kArgumentIs<Kind::Text, std::string> &&
              kArgumentIs<Kind::Object, JObjectRef> && kArgumentIs<Kind::Class, JClassRef> &&
              kArgumentIs<Kind::IntArray, std::vector<std::int32_t>>);

inline Kind KindOf(const JArg& arg) {
    return static_cast<Kind>(arg.Get().index());
}

// The outcome of choosing a method: its id and how to pass arguments, or why nothing fits.
struct Resolution {
    jmethodID id = nullptr;
    JType returnType = JType::Void;
    std::vector<Param> params;
    bool boxes = false;     // some primitive argument is boxed for a reference parameter
    bool ownTypes = false;  // chosen, and every argument passes as it is: no widening, no boxing
    std::string error;      // set for a miss

    Resolution() = default;
    Resolution(const Resolution&) = delete;
    Resolution& operator=(const Resolution&) = delete;
};

}  // namespace store::java::detail

#pragma once

// Bridge internals: the vocabulary of by-name calls.

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storelayer/platform/java/JArg.h"

namespace store::java::detail {

enum class CallType : std::uint8_t { Instance, Static, Constructor };

// Applies X to every C++ result type of the bridge's calls, in ResultKind order; the explicit
// instantiations of JObjectRef::Call and JClassRef::CallStatic take their list from here.
#define STORE_FOR_EACH_RESULT_TYPE(X) \
    X(void)                           \
    X(std::int32_t)                   \
    X(bool)                           \
    X(std::int64_t)                   \
    X(float)                          \
    X(double)                         \
    X(std::optional<std::string>)     \
    X(JObjectRef)

enum class ResultKind : std::uint8_t { Void, Int, Boolean, Long, Float, Double, Text, Object };

// Java types as JNI calls them.
enum class JType : std::uint8_t { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, Ref };

// Argument kinds, numbered as the alternatives of JArg::Value.
enum class ArgKind : std::uint8_t {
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
    IntArray
};

inline ArgKind KindOf(const JArg& arg) {
    return static_cast<ArgKind>(arg.Get().index());
}

inline bool IsReferenceKind(ArgKind kind) {
    return kind >= ArgKind::Text;
}

// The Java type an argument kind passes as it is: its primitive type, or Ref.
constexpr JType KindPrimitive(ArgKind kind) {
    switch (kind) {
        case ArgKind::Int:
            return JType::Int;
        case ArgKind::Boolean:
            return JType::Boolean;
        case ArgKind::Long:
            return JType::Long;
        case ArgKind::Float:
            return JType::Float;
        case ArgKind::Double:
            return JType::Double;
        default:
            return JType::Ref;
    }
}

const char* KindName(ArgKind kind);
const char* ResultKindName(ResultKind kind);

// One parameter of a chosen method: its JNI type and whether the argument is boxed for it.
struct Param {
    JType type = JType::Ref;
    bool box = false;
};

// The outcome of choosing a method: its id and how to pass arguments, or why nothing fits.
struct Resolution {
    jmethodID id = nullptr;
    JType returnType = JType::Void;
    std::vector<Param> params;
    bool boxes = false;  // some primitive argument is boxed for a reference parameter
    std::string error;   // set for a miss

    Resolution() = default;
    Resolution(const Resolution&) = delete;
    Resolution& operator=(const Resolution&) = delete;
};

}  // namespace store::java::detail

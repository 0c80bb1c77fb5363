#pragma once

// Bridge internals: the vocabulary of by-name calls.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/java/JArg.h"

namespace store::java::detail {

enum class CallType : std::uint8_t { Instance, Static, Constructor };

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

// Kinds whose applicability depends on the run-time class of the argument.
inline bool DependsOnRuntimeClass(ArgKind kind) {
    return kind == ArgKind::Object || kind == ArgKind::Proxy;
}

inline bool IsReferenceKind(ArgKind kind) {
    return kind >= ArgKind::Text;
}

const char* KindName(ArgKind kind);
const char* ResultKindName(ResultKind kind);

// One parameter of a chosen method: its JNI type, whether the argument is boxed for it, and
// for arguments whose fit depends on their run-time class the parameter class to re-check.
struct Param {
    JType type = JType::Ref;
    bool box = false;
    jclass recheck = nullptr;  // global reference owned by the resolution
};

// The outcome of choosing a method: its id and how to pass arguments, or why nothing fits.
struct Resolution {
    jmethodID id = nullptr;
    JType returnType = JType::Void;
    std::vector<Param> params;
    bool recheck = false;
    bool boxes = false;  // some primitive argument is boxed for a reference parameter
    std::string error;   // set for a miss

    Resolution() = default;
    Resolution(const Resolution&) = delete;
    Resolution& operator=(const Resolution&) = delete;
    ~Resolution();
};

}  // namespace store::java::detail

#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/JavaError.h"

namespace store {

namespace javaconvert {

// The unqualified name of T as the compiler spells it: namespaces, enclosing classes and
// template arguments dropped ("game::ui::Badge" and "Badge<int>" both give "Badge").
template <class T>
constexpr std::string_view ShortTypeName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = ns::X; ...]"
    constexpr std::string_view marker = "T = ";
    const std::string_view name = signature.substr(signature.find(marker) + marker.size());
    // The last component at bracket depth 0, up to its own template arguments.
    std::size_t start = 0;
    std::size_t end = name.size();
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            if (depth++ == 0) end = i;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && (c == ';' || c == ']')) {
            if (end > i) end = i;
            break;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            end = name.size();
            ++i;
        }
    }
    return name.substr(start, end - start);
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class P>
struct IsSharedPtr<std::shared_ptr<P>> : std::true_type {
    using Pointee = P;
};

// Java element class of the arrays CreateJavaArray<T> makes: the boxed class of a primitive,
// String for text, Object for plain handles, Class for class handles, Runnable for native
// runnables; a shared pointer takes its pointee's class; any other type names its class by its
// short name (ShortTypeName) unless it declares `static constexpr std::string_view
// JavaClassName` with the fully qualified name.
template <class T>
std::string ElementClassName() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return "java.lang.Integer";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "java.lang.Boolean";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "java.lang.Long";
    } else if constexpr (std::is_same_v<T, float>) {
        return "java.lang.Float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "java.lang.Double";
    } else if constexpr (std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::optional<std::string>>) {
        return "java.lang.String";
    } else if constexpr (std::is_same_v<T, JObjectRef>) {
        return "java.lang.Object";
    } else if constexpr (std::is_same_v<T, JClassRef>) {
        return "java.lang.Class";
    } else if constexpr (std::is_same_v<T, JRunnable>) {
        return "java.lang.Runnable";
    } else if constexpr (IsSharedPtr<T>::value) {
        return ElementClassName<typename IsSharedPtr<T>::Pointee>();
    } else if constexpr (requires { T::JavaClassName; }) {
        return std::string(T::JavaClassName);
    } else {
        return std::string(ShortTypeName<T>());
    }
}

// Element types that go to Java as call arguments (std::optional<std::string>: none is null).
template <class T>
concept ToJava = std::is_same_v<T, std::optional<std::string>> || std::constructible_from<JArg, T>;

// Element types that come back from Java calls. std::string refuses a Java null;
// std::optional<std::string> keeps it as none.
template <class T>
concept FromJava =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, JObjectRef>;

template <class T>
JArg ToArg(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? JArg(*value) : JArg(JObjectRef{});
    } else {
        return JArg(value);
    }
}

// The bridge's result kind for T.
template <class T>
using ResultKind =
    std::conditional_t<std::is_same_v<T, std::string>, std::optional<std::string>, T>;

template <class T>
T FromResult(ResultKind<T>&& result, std::size_t index) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!result) throw JavaError("element " + std::to_string(index) + " is null");
        return std::move(*result);
    } else {
        return std::move(result);
    }
}

std::int32_t CountForJava(std::size_t count);

}  // namespace javaconvert

// Copies arrays and lists between native containers and Java. The first four operations
// catch every Java failure, write one error line and return their failure result; an absent
// argument (null pointer, none handle) gives none at once with no Java call. Safe from any
// thread the bridge accepts.
class JavaConvertUtils {
  public:
    JavaConvertUtils() = delete;

    // A new Java array (of the boxed element class) holding the elements; none for an absent
    // or empty array.
    template <javaconvert::ToJava T>
    static JObjectRef CreateJavaArray(const std::vector<T>* elements);
    template <javaconvert::ToJava T>
    static JObjectRef CreateJavaArray(const std::vector<T>& elements) {
        return CreateJavaArray(&elements);
    }

    // The elements of a Java array; none for an absent handle or on failure.
    template <javaconvert::FromJava T>
    static std::optional<std::vector<T>> ConvertToCSharpArray(const JObjectRef& javaArray);

    // The elements of a java.util.List; none for an absent handle. On failure the elements
    // read before it are kept (empty when "size" failed).
    template <javaconvert::FromJava T>
    static std::optional<std::vector<T>> ConvertJavaListToCSharp(const JObjectRef& javaList);

    // A new java.util.ArrayList holding the elements in order; none for an absent list.
    template <javaconvert::ToJava T>
    static JObjectRef CreateJavaList(const std::vector<T>* elements);
    template <javaconvert::ToJava T>
    static JObjectRef CreateJavaList(const std::vector<T>& elements) {
        return CreateJavaList(&elements);
    }

    // A new T wrapping the handle (also a none one). Failures of T's constructor pass through.
    template <class T>
    requires std::constructible_from<T, JObjectRef>
    static T ConvertToProxy(JObjectRef javaObject) { return T(std::move(javaObject)); }
};

template <javaconvert::ToJava T>
JObjectRef JavaConvertUtils::CreateJavaArray(const std::vector<T>* elements) {
    if (elements == nullptr || elements->empty()) return {};
    try {
        const JClassRef elementClass{javaconvert::ElementClassName<T>()};
        const JClassRef arrayClass{"java.lang.reflect.Array"};
        const std::int32_t count = javaconvert::CountForJava(elements->size());
        JObjectRef array = arrayClass.CallStatic<JObjectRef>("newInstance", {elementClass, count});
        // One argument list, updated in place, so the array handle is not copied per element.
        JArgs setArgs{array, std::int32_t{0}, std::int32_t{0}};
        for (std::int32_t i = 0; i < count; ++i) {
            setArgs[1] = JArg(i);
            if constexpr (std::is_same_v<T, bool>) {
                setArgs[2] = JArg(static_cast<bool>((*elements)[i]));
            } else {
                setArgs[2] = javaconvert::ToArg((*elements)[i]);
            }
            arrayClass.CallStatic("set", setArgs);
        }
        return array;
    } catch (...) {
        LogFailure("创建Java数组失败: ", std::current_exception());
        return {};
    }
}

template <javaconvert::FromJava T>
std::optional<std::vector<T>> JavaConvertUtils::ConvertToCSharpArray(const JObjectRef& javaArray) {
    if (javaArray.IsNone()) return std::nullopt;
    try {
        const JClassRef arrayClass{"java.lang.reflect.Array"};
        const std::int32_t length = arrayClass.CallStatic<std::int32_t>("getLength", {javaArray});
        std::vector<T> result;
        result.reserve(static_cast<std::size_t>(length));
        JArgs getArgs{javaArray, std::int32_t{0}};
        for (std::int32_t i = 0; i < length; ++i) {
            getArgs[1] = JArg(i);
            result.push_back(javaconvert::FromResult<T>(
                arrayClass.CallStatic<javaconvert::ResultKind<T>>("get", getArgs),
                static_cast<std::size_t>(i)));
        }
        return result;
    } catch (...) {
        LogFailure("转换Java数组失败: ", std::current_exception());
        return std::nullopt;
    }
}

template <javaconvert::FromJava T>
std::optional<std::vector<T>> JavaConvertUtils::ConvertJavaListToCSharp(
    const JObjectRef& javaList) {
    if (javaList.IsNone()) return std::nullopt;
    std::vector<T> result;
    try {
        const std::int32_t size = javaList.Call<std::int32_t>("size");
        for (std::int32_t i = 0; i < size; ++i) {
            result.push_back(
                javaconvert::FromResult<T>(javaList.Call<javaconvert::ResultKind<T>>("get", {i}),
                                           static_cast<std::size_t>(i)));
        }
    } catch (...) {
        LogFailure("转换Java List失败: ", std::current_exception());
    }
    return result;
}

template <javaconvert::ToJava T>
JObjectRef JavaConvertUtils::CreateJavaList(const std::vector<T>* elements) {
    if (elements == nullptr) return {};
    try {
        JObjectRef list = JObjectRef::New("java.util.ArrayList");
        JArgs addArgs{std::int32_t{0}};
        for (std::size_t i = 0; i < elements->size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                addArgs[0] = JArg(static_cast<bool>((*elements)[i]));
            } else {
                addArgs[0] = javaconvert::ToArg((*elements)[i]);
            }
            list.Call<bool>("add", addArgs);
        }
        return list;
    } catch (...) {
        // The list handle, if made, is released on the way out.
        LogFailure("创建Java List失败: ", std::current_exception());
        return {};
    }
}

}  // namespace store

#pragma once

// The check that the bridge touches only public members of platform classes (see
// SetPublicApiCheck in JavaVM.h), and, with it on, the record of every platform class and
// member the bridge reaches by name, which a host can hold against a list of what Android has.

#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace store::java {

// One platform class or member the bridge resolved. Type names are written as Java source
// writes them, nested classes and arrays included: "android.os.Build.VERSION", "int[]".
struct ApiUse {
    enum class Kind { Class, Constructor, Method, Field };
    Kind kind = Kind::Class;
    std::string className;  // the declaring class (the class itself for Kind::Class)
    std::string name;       // method or field name; empty for classes and constructors
    std::vector<std::string> parameters;
    std::string type;  // a method's return type, a field's type
    bool isStatic = false;
    bool isFinal = false;
    // For a by-name call: the nearest platform class of the class the call was resolved on,
    // and the parameter lists of every method (or constructor) of that name, arity and
    // staticness the desktop offered. Another platform's larger set could choose otherwise.
    bool resolvedByName = false;
    std::string receiverClass;
    std::vector<std::vector<std::string>> overloads;

    // "android.widget.Toast.makeText(android.content.Context, java.lang.CharSequence, int)",
    // "field android.os.Build.VERSION.SDK_INT", "class android.os.Looper".
    std::string Text() const;
};

// Judges a use: empty when the use is fine, else why not. It runs with the check on, on the
// thread that resolves, and must not call into Java.
using ApiReference = std::function<std::string(const ApiUse&)>;

// With the public-API check on, every resolved platform use is also put to `reference` (none
// removes it); a use it refuses fails its lookup with JavaError naming the use and the reason.
void SetApiReference(ApiReference reference);

// The distinct uses recorded while the check was on, refused ones included, in the order first
// seen. A by-name call is resolved once per call site and argument kinds: later calls of it
// add nothing.
std::vector<ApiUse> ReachedApi();

}  // namespace store::java

namespace store::java::detail {

struct JniCache;

// Whether a class of this dotted name belongs to the platform: java.*, javax.*, android.*.
bool IsPlatformClassName(std::string_view dottedName) noexcept;

// A JVM class name (Class.getName) as Java source writes it: "[I" -> "int[]",
// "android.os.Build$VERSION" -> "android.os.Build.VERSION".
std::string SourceTypeName(std::string_view jvmName);

// With the check on: throws JavaError when the member `reflected` (a java.lang.reflect.Member)
// is declared by a platform class and is not public or is refused by the API reference. `what`
// names the member in the message. Does nothing when the check is off.
void RequirePublicMember(JNIEnv* env, const JniCache& c, jobject reflected, std::string_view what);

// Only the first half: throws when `reflected` is a non-public member of a platform class.
// For the candidates of a by-name call, of which only the chosen one is put to the reference.
void RequirePublicModifier(JNIEnv* env, const JniCache& c, jobject reflected,
                           std::string_view what);

// The same as RequirePublicMember for a method or constructor chosen by name on `receiver`:
// `overloads` are the parameter lists, in source form, of the methods of that name, arity and
// staticness there.
void RequireResolvedMember(JNIEnv* env, const JniCache& c, jobject reflected, jclass receiver,
                           std::vector<std::vector<std::string>> overloads, std::string_view what);

// The same for a member known by its id.
void RequirePublicMethod(JNIEnv* env, const JniCache& c, jclass cls, jmethodID id, bool isStatic,
                         std::string_view what);
void RequirePublicField(JNIEnv* env, const JniCache& c, jclass cls, jfieldID id, bool isStatic,
                        std::string_view what);

// With the check on: throws JavaError when `cls` (named `dottedName`) is a platform class that
// is not public or that the API reference refuses.
void RequirePublicClass(JNIEnv* env, const JniCache& c, jclass cls, std::string_view dottedName);

}  // namespace store::java::detail

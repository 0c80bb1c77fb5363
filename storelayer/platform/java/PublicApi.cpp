/*
 * Decides, for a Java class or member already looked up through JNI, whether the bridge may use
 * it, and keeps a list of the platform ones it reached. The Require functions return at once while
 * the check is off. Otherwise they read the declaring class and modifiers by reflection, refuse a
 * platform member that isn't public, and, except for the modifier-only variant, describe the rest
 * as an ApiUse. That use goes to Judge, which records it once and then asks the installed
 * reference, whose non-empty answer becomes a JavaError. The record and the reference are shared
 * by all threads behind one mutex, while the on/off switch is a separate atomic.
 */
#include "storelayer/platform/java/PublicApi.h"

#include <atomic>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"

namespace store::java {
namespace {

// Bits of java.lang.reflect.Modifier as getModifiers returns them, so they are tested with a mask:
// a public static final field has at least 0x0019 set.
constexpr jint kPublicModifier = 0x0001;
constexpr jint kStaticModifier = 0x0008;
constexpr jint kFinalModifier = 0x0010;

std::atomic<bool> checkPublicApi{false};

// The mutex guards the other three fields. The vector keeps the order in which uses were first
// seen; the set holds their keys, so that a repeated use is not added again.
struct ApiRecord {
    std::mutex mutex;
    ApiReference reference;
    std::vector<ApiUse> uses;
    std::set<std::string> seen;
};

ApiRecord& Record() {
    static auto* record = new ApiRecord();  // never destroyed: lookups may run during teardown
    return *record;
}

[[noreturn]] void NotPublic(std::string_view what) {
    throw JavaError(std::string(what) +
                    " is not public: Android 10 and later block non-SDK members of platform "
                    "classes, so the bridge may use only public ones");
}

// Records the use and puts it to the reference; a refusal throws naming `what`.
void Judge(ApiUse use, std::string_view what) {
    // The reference is copied under the lock and called after it is released. The mutex is not
    // recursive, so a reference that called ReachedApi or SetApiReference would deadlock if it ran
    // inside the block.
    ApiReference reference;
    {
        ApiRecord& record = Record();
        std::lock_guard lock(record.mutex);
        reference = record.reference;
        // A by-name use is keyed by its receiver as well, so one method resolved on two platform
        // classes is recorded twice, each entry with its own overloads. A use reached by id is
        // keyed by its text alone.
        std::string key = use.Text();
        if (use.resolvedByName) key += " on " + use.receiverClass;
        // Recording comes before the verdict, so a refused use stays in the list. Only the
        // recording skips repeats: the reference is asked again each time.
        if (record.seen.insert(std::move(key)).second) record.uses.push_back(use);
    }
    if (!reference) return;
    const std::string refusal = reference(use);
    if (!refusal.empty()) throw JavaError(std::string(what) + ": " + refusal);
}

std::string SourceNameOf(JNIEnv* env, const detail::JniCache& c, jclass cls) {
    return detail::SourceTypeName(detail::ClassNameOf(env, c, cls));
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::vector<std::string> ParameterNames(JNIEnv* env, const detail::JniCache& c, jobject member,
                                        jmethodID getParameterTypes) {
    // The result is wrapped before the exception test, so the reference is released when
    // ThrowIfPending throws. The test must come before GetArrayLength, which may not be called
    // with an exception pending.
    detail::LocalRef<jobjectArray> types(
        env, static_cast<jobjectArray>(env->CallObjectMethod(member, getParameterTypes)));
    detail::ThrowIfPending(env);
    std::vector<std::string> names;
    const jsize count = env->GetArrayLength(types.get());
    for (jsize i = 0; i < count; ++i) {
        // Each element's reference ends with its round, so a long parameter list does not pile up
        // local references.
        detail::LocalRef<jclass> type(
            env, static_cast<jclass>(env->GetObjectArrayElement(types.get(), i)));
        names.push_back(SourceNameOf(env, c, type.get()));
    }
    return names;
}

// What the use of a platform member is, read through reflection.
ApiUse DescribeMember(JNIEnv* env, const detail::JniCache& c, jobject reflected,
                      std::string className, jint modifiers) {
    ApiUse use;
    use.className = std::move(className);
    use.isStatic = (modifiers & kStaticModifier) != 0;
    use.isFinal = (modifiers & kFinalModifier) != 0;
    const auto readType = [&](jmethodID getter) {
        detail::LocalRef<jclass> type(
            env, static_cast<jclass>(env->CallObjectMethod(reflected, getter)));
        detail::ThrowIfPending(env);
        return SourceNameOf(env, c, type.get());
    };
    const auto readName = [&] {
        detail::LocalRef<jstring> name(
            env, static_cast<jstring>(env->CallObjectMethod(reflected, c.memberGetName)));
        detail::ThrowIfPending(env);
        return detail::FromJavaString(env, name.get());
    };
    // The branch decides which method ids are valid: an id taken from Method may not be called on
    // a Constructor or a Field. Whatever is neither constructor nor method is read as a field. A
    // constructor keeps an empty name and type.
    if (env->IsInstanceOf(reflected, c.constructorClass)) {
        use.kind = ApiUse::Kind::Constructor;
        use.parameters = ParameterNames(env, c, reflected, c.constructorGetParameterTypes);
    } else if (env->IsInstanceOf(reflected, c.methodClass)) {
        use.kind = ApiUse::Kind::Method;
        use.name = readName();
        use.parameters = ParameterNames(env, c, reflected, c.methodGetParameterTypes);
        use.type = readType(c.methodGetReturnType);
    } else {
        use.kind = ApiUse::Kind::Field;
        use.name = readName();
        use.type = readType(c.fieldGetType);
    }
    return use;
}

// The declaring class's name and the member's modifiers; the name is empty for a member of
// a class that is not the platform's.
std::pair<std::string, jint> PlatformDeclarer(JNIEnv* env, const detail::JniCache& c,
                                              jobject reflected) {
    detail::LocalRef<jclass> declaring(
        env, static_cast<jclass>(env->CallObjectMethod(reflected, c.memberGetDeclaringClass)));
    detail::ThrowIfPending(env);
    // The platform test needs the name in its JVM form; it is turned into source form only for the
    // result. Modifiers are read for platform members alone, so a caller must test the name before
    // it trusts them.
    std::string name = detail::ClassNameOf(env, c, declaring.get());
    if (!detail::IsPlatformClassName(name)) return {};
    const jint modifiers = env->CallIntMethod(reflected, c.memberGetModifiers);
    detail::ThrowIfPending(env);
    return {detail::SourceTypeName(name), modifiers};
}

// The class itself when it is the platform's, else its nearest platform superclass; null for
// an interface that is not the platform's. A local reference.
jclass NearestPlatformClass(JNIEnv* env, const detail::JniCache& c, jclass cls) {
    // Starting from a reference of its own lets the loop delete each one it leaves without freeing
    // the caller's. For an app class that extends android.app.Activity directly, the first round
    // steps to the parent and the second test stops there. GetSuperclass gives null for an
    // interface, which ends the loop.
    jclass current = static_cast<jclass>(env->NewLocalRef(cls));
    while (current != nullptr &&
           !detail::IsPlatformClassName(detail::ClassNameOf(env, c, current))) {
        jclass parent = env->GetSuperclass(current);
        env->DeleteLocalRef(current);
        current = parent;
    }
    return current;
}

// The platform's public method that an app class's method overrides or implements, as
// `platform` offers it (a local reference), or null. A game's activity declares the platform's
// methods again; what the call reaches on a phone is the platform's member.
jobject OverriddenPlatformMethod(JNIEnv* env, const detail::JniCache& c, jobject reflected,
                                 jclass platform) {
    if (platform == nullptr || !env->IsInstanceOf(reflected, c.methodClass)) return nullptr;
    detail::LocalRef<jobject> name(env, env->CallObjectMethod(reflected, c.methodGetName));
    detail::ThrowIfPending(env);
    detail::LocalRef<jobject> parameters(
        env, env->CallObjectMethod(reflected, c.methodGetParameterTypes));
    detail::ThrowIfPending(env);
    // Class.getMethod finds public methods only, inherited ones included, and matches the
    // parameter types exactly. An app method that merely shares a platform method's name therefore
    // gives null here.
    jobject found = env->CallObjectMethod(platform, c.classGetMethod, name.get(), parameters.get());
    // The exception has to be cleared before returning, since the callers go on to make JNI calls
    // that are not allowed while one is pending.
    if (env->ExceptionCheck()) {  // NoSuchMethodException: the app's own method
        env->ExceptionClear();
        return nullptr;
    }
    return found;
}

// Shared path of the single-member checks. A member declared by the platform is checked as it is;
// one declared by an app class is replaced by the platform method it overrides, or let through
// when there is none. `receiver` may be null, which turns the override search off, and `overloads`
// is null for a use not chosen by name; otherwise its contents are moved out.
void CheckMember(JNIEnv* env, const detail::JniCache& c, jobject reflected, jclass receiver,
                 std::vector<std::vector<std::string>>* overloads, std::string_view what) {
    auto [className, modifiers] = PlatformDeclarer(env, c, reflected);
    detail::LocalRef<jclass> platform(
        env, receiver != nullptr ? NearestPlatformClass(env, c, receiver) : nullptr);
    const detail::LocalRef<jobject> overridden(
        env,
        className.empty() ? OverriddenPlatformMethod(env, c, reflected, platform.get()) : nullptr);
    if (className.empty()) {
        if (!overridden) return;
        std::tie(className, modifiers) = PlatformDeclarer(env, c, overridden.get());
        if (className.empty()) return;
        // `reflected` now borrows the reference that `overridden` owns, which is why that one is
        // declared outside this block: it must outlive DescribeMember.
        reflected = overridden.get();
    }
    if ((modifiers & kPublicModifier) == 0) NotPublic(what);
    ApiUse use = DescribeMember(env, c, reflected, std::move(className), modifiers);
    if (overloads != nullptr) {
        use.resolvedByName = true;
        // `platform` is null when the receiver is an interface outside the platform;
        // java.lang.Object then stands in as the receiver.
        use.receiverClass = platform ? SourceNameOf(env, c, platform.get()) : "java.lang.Object";
        use.overloads = std::move(*overloads);
    }
    Judge(std::move(use), what);
}

}  // namespace

// Also serves as the key that tells recorded uses apart, so a change to this format changes which
// uses count as the same. Result type and staticness are not part of it.
std::string ApiUse::Text() const {
    switch (kind) {
        case Kind::Class:
            return "class " + className;
        case Kind::Field:
            return "field " + className + "." + name;
        case Kind::Constructor:
            return "constructor " + className + "(" + Joined(parameters) + ")";
        case Kind::Method:
            return className + "." + name + "(" + Joined(parameters) + ")";
    }
    return className;
}

// Switching the check off leaves the record and the reference in place.
void SetPublicApiCheck(bool on) noexcept {
    checkPublicApi.store(on);
}

bool PublicApiCheck() noexcept {
    return checkPublicApi.load();
}

// A lookup that has already copied the previous reference still finishes with it.
void SetApiReference(ApiReference reference) {
    ApiRecord& record = Record();
    std::lock_guard lock(record.mutex);
    record.reference = std::move(reference);
}

std::vector<ApiUse> ReachedApi() {
    ApiRecord& record = Record();
    std::lock_guard lock(record.mutex);
    return record.uses;
}

namespace detail {

// The trailing dots matter: "androidx.core.Foo" does not match "android.". Array names such as
// "[Ljava.lang.String;" start with a bracket and do not match either.
bool IsPlatformClassName(std::string_view name) noexcept {
    return name.starts_with("java.") || name.starts_with("javax.") || name.starts_with("android.");
}

// Counts the leading brackets, names the element, then appends one "[]" per bracket.
// "[[Lcom.Foo$Bar;" has two dimensions and the element "Lcom.Foo$Bar;"; dropping the first and
// last character and replacing '$' gives "com.Foo.Bar", and the result is "com.Foo.Bar[][]".
std::string SourceTypeName(std::string_view jvmName) {
    std::size_t dimensions = 0;
    while (dimensions < jvmName.size() && jvmName[dimensions] == '[') ++dimensions;
    std::string name;
    if (dimensions == 0) {
        name = jvmName;
    } else {
        const std::string_view element = jvmName.substr(dimensions);
        if (element.starts_with('L') && element.ends_with(';')) {
            name = element.substr(1, element.size() - 2);
        } else {
            // The '?' keeps front() from being called on an empty element, as in a name made of
            // brackets alone; it falls to the default case.
            switch (element.empty() ? '?' : element.front()) {
                case 'Z':
                    name = "boolean";
                    break;
                case 'B':
                    name = "byte";
                    break;
                case 'C':
                    name = "char";
                    break;
                case 'S':
                    name = "short";
                    break;
                case 'I':
                    name = "int";
                    break;
                case 'J':
                    name = "long";
                    break;
                case 'F':
                    name = "float";
                    break;
                case 'D':
                    name = "double";
                    break;
                default:
                    name = element;
            }
        }
    }
    for (char& ch : name) {
        if (ch == '$') ch = '.';
    }
    for (std::size_t i = 0; i < dimensions; ++i) name += "[]";
    return name;
}

void RequirePublicMember(JNIEnv* env, const JniCache& c, jobject reflected, std::string_view what) {
    if (!PublicApiCheck()) return;
    // Without a receiver there is no override search, so a member declared by an app class passes
    // here.
    CheckMember(env, c, reflected, nullptr, nullptr, what);
}

void RequirePublicModifier(JNIEnv* env, const JniCache& c, jobject reflected,
                           std::string_view what) {
    if (!PublicApiCheck()) return;
    const auto [className, modifiers] = PlatformDeclarer(env, c, reflected);
    // Neither records the use nor asks the reference, so candidates that are not chosen leave no
    // trace in ReachedApi.
    if (!className.empty() && (modifiers & kPublicModifier) == 0) NotPublic(what);
}

void RequireResolvedMember(JNIEnv* env, const JniCache& c, jobject reflected, jclass receiver,
                           std::vector<std::vector<std::string>> overloads, std::string_view what) {
    if (!PublicApiCheck()) return;
    CheckMember(env, c, reflected, receiver, &overloads, what);
}

namespace {
// Methods and fields differ only in how JNI turns the id back into a reflected member.
template <class Id>
void RequirePublicId(JNIEnv* env, const JniCache& c, jclass cls, Id id, bool isStatic,
                     std::string_view what, jobject (JNIEnv::*toReflected)(jclass, Id, jboolean)) {
    // Tested here too, although RequirePublicMember tests it again, so that no reflected object is
    // created while the check is off.
    if (!PublicApiCheck()) return;
    LocalRef<jobject> reflected(env, (env->*toReflected)(cls, id, isStatic ? JNI_TRUE : JNI_FALSE));
    ThrowIfPending(env);
    RequirePublicMember(env, c, reflected.get(), what);
}
}  // namespace

void RequirePublicMethod(JNIEnv* env, const JniCache& c, jclass cls, jmethodID id, bool isStatic,
                         std::string_view what) {
    RequirePublicId(env, c, cls, id, isStatic, what, &JNIEnv::ToReflectedMethod);
}

void RequirePublicField(JNIEnv* env, const JniCache& c, jclass cls, jfieldID id, bool isStatic,
                        std::string_view what) {
    RequirePublicId(env, c, cls, id, isStatic, what, &JNIEnv::ToReflectedField);
}

void RequirePublicClass(JNIEnv* env, const JniCache& c, jclass cls, std::string_view dottedName) {
    if (!PublicApiCheck() || !IsPlatformClassName(dottedName)) return;
    const jint modifiers = env->CallIntMethod(cls, c.classGetModifiers);
    ThrowIfPending(env);
    if ((modifiers & kPublicModifier) == 0) NotPublic("class " + std::string(dottedName));
    // The kind keeps its default, Class, so the record shows this use as "class " and the source
    // name.
    ApiUse use;
    use.className = SourceTypeName(dottedName);
    Judge(std::move(use), "class " + std::string(dottedName));
}

}  // namespace detail
}  // namespace store::java

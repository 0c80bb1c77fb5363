#include "storelayer/platform/java/PublicApi.h"

#include <atomic>

#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"

namespace store::java {
namespace {

constexpr jint kPublicModifier = 0x0001;

std::atomic<bool> checkPublicApi{false};

[[noreturn]] void NotPublic(std::string_view what) {
    throw JavaError(std::string(what) +
                    " is not public: Android 10 and later block non-SDK members of platform "
                    "classes, so the bridge may use only public ones");
}

}  // namespace

void SetPublicApiCheck(bool on) noexcept {
    checkPublicApi.store(on);
}

bool PublicApiCheck() noexcept {
    return checkPublicApi.load();
}

namespace detail {

bool IsPlatformClassName(std::string_view name) noexcept {
    return name.starts_with("java.") || name.starts_with("javax.") || name.starts_with("android.");
}

void RequirePublicMember(JNIEnv* env, const JniCache& c, jobject reflected, std::string_view what) {
    if (!PublicApiCheck()) return;
    LocalRef<jclass> declaring(
        env, static_cast<jclass>(env->CallObjectMethod(reflected, c.memberGetDeclaringClass)));
    ThrowIfPending(env);
    if (!IsPlatformClassName(ClassNameOf(env, c, declaring.get()))) return;
    const jint modifiers = env->CallIntMethod(reflected, c.memberGetModifiers);
    ThrowIfPending(env);
    if ((modifiers & kPublicModifier) == 0) NotPublic(what);
}

void RequirePublicMethod(JNIEnv* env, const JniCache& c, jclass cls, jmethodID id, bool isStatic,
                         std::string_view what) {
    if (!PublicApiCheck()) return;
    LocalRef<jobject> reflected(env,
                                env->ToReflectedMethod(cls, id, isStatic ? JNI_TRUE : JNI_FALSE));
    ThrowIfPending(env);
    RequirePublicMember(env, c, reflected.get(), what);
}

void RequirePublicField(JNIEnv* env, const JniCache& c, jclass cls, jfieldID id, bool isStatic,
                        std::string_view what) {
    if (!PublicApiCheck()) return;
    LocalRef<jobject> reflected(env,
                                env->ToReflectedField(cls, id, isStatic ? JNI_TRUE : JNI_FALSE));
    ThrowIfPending(env);
    RequirePublicMember(env, c, reflected.get(), what);
}

void RequirePublicClass(JNIEnv* env, const JniCache& c, jclass cls, std::string_view dottedName) {
    if (!PublicApiCheck() || !IsPlatformClassName(dottedName)) return;
    const jint modifiers = env->CallIntMethod(cls, c.classGetModifiers);
    ThrowIfPending(env);
    if ((modifiers & kPublicModifier) == 0) NotPublic("class " + std::string(dottedName));
}

}  // namespace detail
}  // namespace store::java

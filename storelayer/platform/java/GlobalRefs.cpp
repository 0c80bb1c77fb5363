#include "storelayer/platform/java/GlobalRefs.h"

#include <atomic>

#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"

namespace store::java::detail {
namespace {

// Relaxed: the counts are read for leak checks after the work has settled, never to order it.
std::atomic<std::size_t> globals{0};
std::atomic<std::size_t> weaks{0};
// Every global reference ever made, so that a check can tell a path that makes and deletes one
// (its live count unchanged) from one that makes none.
std::atomic<std::size_t> globalsMade{0};

}  // namespace

jobject NewGlobal(JNIEnv* env, jobject object) noexcept {
    if (object == nullptr) return nullptr;
    jobject ref = env->NewGlobalRef(object);
    if (ref != nullptr) {
        globals.fetch_add(1, std::memory_order_relaxed);
        globalsMade.fetch_add(1, std::memory_order_relaxed);
    }
    return ref;
}

jobject CopyGlobal(jobject ref) {
    if (ref == nullptr) return nullptr;
    return NewGlobal(Env(), ref);
}

jweak NewWeak(JNIEnv* env, jobject object) noexcept {
    if (object == nullptr) return nullptr;
    jweak ref = env->NewWeakGlobalRef(object);
    if (ref != nullptr) weaks.fetch_add(1, std::memory_order_relaxed);
    return ref;
}

void DeleteGlobal(JNIEnv* env, jobject ref) noexcept {
    if (ref == nullptr) return;
    env->DeleteGlobalRef(ref);
    globals.fetch_sub(1, std::memory_order_relaxed);
}

void DeleteWeak(JNIEnv* env, jweak ref) noexcept {
    if (ref == nullptr) return;
    env->DeleteWeakGlobalRef(ref);
    weaks.fetch_sub(1, std::memory_order_relaxed);
}

void ReleaseGlobal(jobject ref) noexcept {
    if (ref == nullptr) return;
    if (JNIEnv* env = EnvForRelease()) DeleteGlobal(env, ref);
}

void ReleaseWeak(jweak ref) noexcept {
    if (ref == nullptr) return;
    if (JNIEnv* env = EnvForRelease()) DeleteWeak(env, ref);
}

jobject LocalFromWeak(JNIEnv* env, jweak& weak) {
    if (weak == nullptr) return nullptr;
    if (jobject alive = env->NewLocalRef(weak)) return alive;
    DeleteWeak(env, weak);
    weak = nullptr;
    return nullptr;
}

std::size_t GlobalCount() noexcept {
    return globals.load(std::memory_order_relaxed);
}

std::size_t GlobalsMade() noexcept {
    return globalsMade.load(std::memory_order_relaxed);
}

std::size_t WeakCount() noexcept {
    return weaks.load(std::memory_order_relaxed);
}

}  // namespace store::java::detail

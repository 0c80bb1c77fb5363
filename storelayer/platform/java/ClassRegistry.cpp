#include "storelayer/platform/java/ClassRegistry.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"

namespace store::java::detail {
namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_multimap<jint, const ClassInfo*> byHash;  // System.identityHashCode
};

Registry& Classes() {
    static auto* registry = new Registry();  // never destroyed: used during teardown
    return *registry;
}

// The classes this thread met last, asked before the registry: an object argument's handle is
// often a fresh copy that has not looked its class up yet, and IsSameObject costs less than
// the identity hash (a Java call) and the registry's lock. Records are never freed, so a
// pointer kept here stays valid; plain data, so that a thread reaches it without a guarded
// initialisation.
constexpr std::size_t kRecentClasses = 4;

struct RecentClasses {
    const ClassInfo* entries[kRecentClasses] = {};
    std::size_t next = 0;
};

constinit thread_local RecentClasses recent{};

const ClassInfo* FindRecent(JNIEnv* env, jclass cls) {
    for (const ClassInfo* info : recent.entries) {
        if (info != nullptr && env->IsSameObject(info->cls, cls)) return info;
    }
    return nullptr;
}

const ClassInfo* KeepRecent(const ClassInfo* info) {
    recent.entries[recent.next] = info;
    recent.next = (recent.next + 1) % kRecentClasses;
    return info;
}

const ClassInfo* FindOrAdd(JNIEnv* env, jclass cls) {
    const JniCache& c = Cache();
    const jint hash = env->CallStaticIntMethod(c.systemClass, c.identityHashCode, cls);
    ThrowIfPending(env);
    Registry& registry = Classes();
    {
        std::shared_lock lock(registry.mutex);
        auto [first, last] = registry.byHash.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (env->IsSameObject(it->second->cls, cls)) return it->second;
        }
    }
    std::unique_lock lock(registry.mutex);
    auto [first, last] = registry.byHash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (env->IsSameObject(it->second->cls, cls)) return it->second;
    }
    auto* info = new ClassInfo{NewGlobalAs(env, cls)};
    registry.byHash.emplace(hash, info);
    return info;
}

}  // namespace

const ClassInfo* InternClass(JNIEnv* env, jclass cls) {
    if (const ClassInfo* info = FindRecent(env, cls)) return info;
    return KeepRecent(FindOrAdd(env, cls));
}

}  // namespace store::java::detail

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

}  // namespace

const ClassInfo* InternClass(JNIEnv* env, jclass cls) {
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

}  // namespace store::java::detail

/*
 * Remembers the Resolution found for a call, so that a repeat with the same type, class, name,
 * kinds and result need not be resolved again. FindResolution searches a small per-thread front
 * without a lock, then the shared table under a shared lock, and copies a hit to the front. After
 * a null the caller can hand its own result to StoreResolution, which adds it under an exclusive
 * lock. Entries are never removed, so the fronts need no invalidation.
 */
#include "platform/java/MethodCache.h"

#include <array>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace store::java::detail {
namespace {

// Borrows its text, so a lookup allocates no strings. It must not outlive the strings it points
// to.
struct KeyView {
    CallType type;
    ResultKind result;
    std::string_view name;
    std::string_view kinds;
};

struct Key {
    CallType type;
    ResultKind result;
    std::string name;
    std::string kinds;

    KeyView View() const { return {type, result, name, kinds}; }
};

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const noexcept {
        std::size_t h = std::hash<std::string_view>{}(k.name);
        h ^= std::hash<std::string_view>{}(k.kinds) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        // Type and result are packed into one number: values 2 and 3 give 2 * 256 + 3 = 515. A
        // collision costs only time, as KeyEqual compares the fields themselves.
        return h ^ (static_cast<std::size_t>(k.type) << 8 | static_cast<std::size_t>(k.result));
    }
    // Goes through the view because a Key and an equal KeyView must have the same hash to be found
    // by each other.
    std::size_t operator()(const Key& k) const noexcept { return (*this)(k.View()); }
};

struct KeyEqual {
    using is_transparent = void;
    static bool Same(const KeyView& a, const KeyView& b) noexcept {
        return a.type == b.type && a.result == b.result && a.name == b.name &&
               a.kinds == b.kinds;
    }
    bool operator()(const Key& a, const Key& b) const noexcept { return Same(a.View(), b.View()); }
    bool operator()(const KeyView& a, const Key& b) const noexcept { return Same(a, b.View()); }
    bool operator()(const Key& a, const KeyView& b) const noexcept { return Same(a.View(), b); }
};

struct ClassEntry {
    jclass cls;  // global reference, kept for the life of the process
    const Resolution* resolution;
};

// Read-mostly: resolutions are added once and never removed, so pointers to them stay valid.
struct Table {
    std::shared_mutex mutex;
    // The class is left out of the key: two references to one class can differ in value, so they
    // cannot be hashed. Each key lists its classes instead, told apart with IsSameObject.
    std::unordered_map<Key, std::vector<ClassEntry>, KeyHash, KeyEqual> entries;
};

Table& Resolutions() {
    static auto* table = new Table();  // never destroyed: calls may run during teardown
    return *table;
}

struct FrontEntry {
    jclass cls = nullptr;
    CallType type{};
    ResultKind result{};
    // Copies, since the caller's text may be gone by the next call.
    std::string name;
    std::string kinds;
    const Resolution* resolution = nullptr;
};

constexpr std::size_t kFrontSize = 8;

struct Front {
    std::array<FrontEntry, kFrontSize> entries;
    std::size_t next = 0;
};

thread_local Front front;

void Remember(jclass cls, const KeyView& key, const Resolution* resolution) {
    FrontEntry& slot = front.entries[front.next];
    // Slots are reused in turn: next runs from 0 to 7 and back to 0, so the ninth entry replaces
    // the first.
    front.next = (front.next + 1) % kFrontSize;
    slot.cls = cls;
    slot.type = key.type;
    slot.result = key.result;
    slot.name.assign(key.name);
    slot.kinds.assign(key.kinds);
    slot.resolution = resolution;
}

}  // namespace

const Resolution* FindResolution(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                 std::string_view kinds, ResultKind result) {
    for (const FrontEntry& e : front.entries) {
        // A null resolution marks an unused slot. The JNI call comes last, after the plain
        // comparisons.
        if (e.resolution != nullptr && e.type == type && e.result == result && e.name == name &&
            e.kinds == kinds && env->IsSameObject(e.cls, cls)) {
            return e.resolution;
        }
    }
    const KeyView key{type, result, name, kinds};
    Table& table = Resolutions();
    std::shared_lock lock(table.mutex);
    auto it = table.entries.find(key);
    if (it == table.entries.end()) return nullptr;
    for (const ClassEntry& e : it->second) {
        if (env->IsSameObject(e.cls, cls)) {
            // Remembers the table's lasting global reference, as the caller's cls may be a local
            // one that soon ends.
            Remember(e.cls, key, e.resolution);
            return e.resolution;
        }
    }
    return nullptr;
}

const Resolution* StoreResolution(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                  std::string_view kinds, ResultKind result,
                                  std::unique_ptr<Resolution> resolution) {
    const KeyView view{type, result, name, kinds};
    Table& table = Resolutions();
    std::unique_lock lock(table.mutex);
    auto it = table.entries.find(view);
    if (it == table.entries.end()) {
        it = table.entries
                 .emplace(Key{type, result, std::string(name), std::string(kinds)},
                          std::vector<ClassEntry>{})
                 .first;
    }
    for (const ClassEntry& e : it->second) {
        // Another thread may have stored the same call first. Its entry wins and the new
        // resolution is freed on return, so callers must go on with the returned pointer.
        if (env->IsSameObject(e.cls, cls)) return e.resolution;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    const Resolution* kept = resolution.release();
    it->second.push_back({global, kept});
    Remember(global, view, kept);
    return kept;
}

}  // namespace store::java::detail

#include "storelayer/platform/java/MethodCache.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace store::java::detail {
namespace {

struct KeyView {
    const ClassInfo* cls;
    CallType type;
    Kind result;
    std::string_view name;
    std::string_view kinds;
};

struct Key {
    const ClassInfo* cls;
    CallType type;
    Kind result;
    std::string name;
    std::string kinds;

    KeyView View() const { return {cls, type, result, name, kinds}; }
};

// The golden-ratio constant of the hash mix, at the width of size_t (32 bits on armv7).
constexpr std::size_t kGolden =
    static_cast<std::size_t>(sizeof(std::size_t) >= 8 ? 0x9e3779b97f4a7c15ULL : 0x9e3779b9ULL);

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const noexcept {
        std::size_t h = std::hash<std::string_view>{}(k.name);
        const auto mix = [&h](std::size_t v) { h ^= v + kGolden + (h << 6) + (h >> 2); };
        mix(std::hash<std::string_view>{}(k.kinds));
        mix(std::hash<const void*>{}(k.cls));
        mix(static_cast<std::size_t>(k.type) << 8 | static_cast<std::size_t>(k.result));
        return h;
    }
    std::size_t operator()(const Key& k) const noexcept { return (*this)(k.View()); }
};

struct KeyEqual {
    using is_transparent = void;
    static bool Same(const KeyView& a, const KeyView& b) noexcept {
        return a.cls == b.cls && a.type == b.type && a.result == b.result && a.name == b.name &&
               a.kinds == b.kinds;
    }
    bool operator()(const Key& a, const Key& b) const noexcept { return Same(a.View(), b.View()); }
    bool operator()(const KeyView& a, const Key& b) const noexcept { return Same(a, b.View()); }
    bool operator()(const Key& a, const KeyView& b) const noexcept { return Same(a.View(), b); }
};

// Read-mostly: resolutions are added once and never removed, so pointers to them stay valid.
struct Table {
    std::shared_mutex mutex;
    std::unordered_map<Key, const Resolution*, KeyHash, KeyEqual> entries;
};

Table& Resolutions() {
    static auto* table = new Table();  // never destroyed: calls may run during teardown
    return *table;
}

// The front is plain data, so that a thread reaches it without a guarded initialisation:
// names and kinds are held inline, and a call whose name or kinds do not fit is answered by
// the shared table alone.
struct FrontEntry {
    const ClassInfo* cls = nullptr;
    CallType type{};
    Kind result{};
    std::uint8_t nameSize = 0;
    std::uint8_t kindsSize = 0;
    char name[46];
    char kinds[40];
    const Resolution* resolution = nullptr;
};

constexpr std::size_t kFrontSize = 8;

struct Front {
    FrontEntry entries[kFrontSize];
    std::size_t next = 0;
    std::size_t last = 0;  // the entry that answered last: loops repeat the same call
};

constinit thread_local Front front{};

// Names and kinds are a few characters: a plain loop beats a call to memcmp.
bool SameText(const char* stored, std::size_t size, std::string_view text) noexcept {
    if (size != text.size()) return false;
    for (std::size_t i = 0; i < size; ++i) {
        if (stored[i] != text[i]) return false;
    }
    return true;
}

// Takes the key's parts one by one: gathered in a struct on the stack, its two one-byte
// fields would be stored apart and loaded as one word, which stalls the load.
bool Matches(const FrontEntry& e, const ClassInfo* cls, CallType type, Kind result,
             std::string_view name, std::string_view kinds) noexcept {
    return e.cls == cls && e.type == type && e.result == result &&
           SameText(e.kinds, e.kindsSize, kinds) && SameText(e.name, e.nameSize, name);
}

void Remember(const KeyView& key, const Resolution* resolution) {
    if (key.name.size() > sizeof FrontEntry::name || key.kinds.size() > sizeof FrontEntry::kinds)
        return;
    front.last = front.next;
    FrontEntry& slot = front.entries[front.next];
    front.next = (front.next + 1) % kFrontSize;
    slot.cls = key.cls;
    slot.type = key.type;
    slot.result = key.result;
    slot.nameSize = static_cast<std::uint8_t>(key.name.size());
    slot.kindsSize = static_cast<std::uint8_t>(key.kinds.size());
    key.name.copy(slot.name, key.name.size());
    key.kinds.copy(slot.kinds, key.kinds.size());
    slot.resolution = resolution;
}

}  // namespace

namespace {

// Everything but the entry that answered last, kept out of FindResolution so that the common
// case runs without saving registers or a stack frame.
[[gnu::noinline]] const Resolution* FindBeyondLast(const ClassInfo* cls, CallType type,
                                                   std::string_view name, std::string_view kinds,
                                                   Kind result) {
    Front& f = front;
    for (std::size_t i = 0; i < kFrontSize; ++i) {
        if (Matches(f.entries[i], cls, type, result, name, kinds)) {
            f.last = i;
            return f.entries[i].resolution;
        }
    }
    const KeyView key{cls, type, result, name, kinds};
    const Resolution* found = nullptr;
    {
        Table& table = Resolutions();
        std::shared_lock lock(table.mutex);
        auto it = table.entries.find(key);
        if (it == table.entries.end()) return nullptr;
        found = it->second;
    }
    Remember(key, found);
    return found;
}

}  // namespace

const Resolution* FindResolution(const ClassInfo* cls, CallType type, std::string_view name,
                                 std::string_view kinds, Kind result) {
    const FrontEntry& last = front.entries[front.last];
    if (Matches(last, cls, type, result, name, kinds)) [[likely]]
        return last.resolution;
    return FindBeyondLast(cls, type, name, kinds, result);
}

const Resolution* StoreResolution(const ClassInfo* cls, CallType type, std::string_view name,
                                  std::string_view kinds, Kind result,
                                  std::unique_ptr<Resolution> resolution) {
    const KeyView key{cls, type, result, name, kinds};
    const Resolution* kept = nullptr;
    {
        Table& table = Resolutions();
        std::unique_lock lock(table.mutex);
        auto [it, inserted] = table.entries.emplace(
            Key{cls, type, result, std::string(name), std::string(kinds)}, resolution.get());
        if (inserted) resolution.release();
        kept = it->second;
    }
    Remember(key, kept);
    return kept;
}

}  // namespace store::java::detail

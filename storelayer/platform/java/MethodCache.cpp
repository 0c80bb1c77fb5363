/*
 * Remembers how a call site resolved for given argument kinds, so that later calls with the same
 * class, call type, result kind, name and arguments skip the resolution. FindResolution looks up
 * under a shared lock; after a miss, the caller resolves and hands the outcome to StoreResolution,
 * which adds it under an exclusive lock. Both return pointers into the process-wide table, usable
 * after the lock is released.
 */
#include "storelayer/platform/java/MethodCache.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace store::java::detail {
namespace {

// Borrows its text, so it may serve for a lookup but not be stored; Key owns copies. Classes
// compare by record address, not by name.
struct KeyView {
    const ClassInfo* cls;
    CallType type;
    Kind result;
    std::string_view name;
    std::string_view kinds;
};

// The argument key as text: its letters, then the bytes of its class records.
struct Key {
    const ClassInfo* cls;
    CallType type;
    Kind result;
    std::string name;
    std::string kinds;

    KeyView View() const { return {cls, type, result, name, kinds}; }
};

std::string KindsText(const ArgumentKey& key) {
    std::string text(key.letters, key.arity);
    if (key.classCount > 0) {
        // With three letters and one class record on a 64-bit system the text is 3 + 8 = 11 bytes.
        // Record bytes may be zero, so the text must be handled by length, never as a C string.
        text.resize(key.arity + key.classCount * sizeof(const ClassInfo*));
        std::memcpy(text.data() + key.arity, key.classes,
                    key.classCount * sizeof(const ClassInfo*));
    }
    return text;
}

// The golden-ratio constant of the hash mix, at the width of size_t (32 bits on armv7).
constexpr std::size_t kGolden =
    static_cast<std::size_t>(sizeof(std::size_t) >= 8 ? 0x9e3779b97f4a7c15ULL : 0x9e3779b9ULL);

// Lets find take a KeyView without building a Key. A Key hashes through its view, so both forms of
// equal content give the same hash, as the lookup requires.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const noexcept {
        std::size_t h = std::hash<std::string_view>{}(k.name);
        const auto mix = [&h](std::size_t v) { h ^= v + kGolden + (h << 6) + (h >> 2); };
        mix(std::hash<std::string_view>{}(k.kinds));
        mix(std::hash<const void*>{}(k.cls));
        // Kind fits in eight bits, so the two values do not overlap: call type 1 with Kind::Text
        // (5) gives 0x105.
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

// Read-mostly: resolutions are added once and never removed, so pointers to them and to their
// keys' text (the map's nodes do not move) stay valid.
struct Table {
    std::shared_mutex mutex;
    std::unordered_map<Key, const Resolution*, KeyHash, KeyEqual> entries;
};

Table& Resolutions() {
    static auto* table = new Table();  // never destroyed: calls may run during teardown
    return *table;
}

// `key` must be the one stored in the map, since the result points into its text. The class record
// bytes start after the letters and need not be aligned for a pointer.
CachedResolution Cached(const Key& key, const Resolution* resolution, std::size_t arity) {
    return {resolution, key.name.data(), key.kinds.data() + arity};
}

// Whether every argument passes as its own Java type.
bool TakesOwnTypes(const Resolution& r, const ArgumentKey& key) {
    if (r.id == nullptr || r.boxes || r.params.size() != key.arity) return false;
    for (std::size_t i = 0; i < key.arity; ++i) {
        const char letter = key.letters[i];
        // The null letter stands for no Kind, so it is tested before the subtraction. Letter 'a'
        // is Kind::Int and matches just an int parameter; an int passed to a long parameter makes
        // the answer false.
        const JType own = letter == ArgumentKey::kNullLetter
                              ? JType::Ref
                              : OwnType(static_cast<Kind>(letter - 'a'));
        if (r.params[i].type != own) return false;
    }
    return true;
}

}  // namespace

CachedResolution FindResolution(const CallSite& site, const ArgumentKey& key) {
    const std::string kinds = KindsText(key);
    Table& table = Resolutions();
    std::shared_lock lock(table.mutex);
    auto it = table.entries.find(KeyView{site.cls, site.type, site.result, site.name, kinds});
    if (it == table.entries.end()) return {};
    return Cached(it->first, it->second, key.arity);
}

CachedResolution StoreResolution(const CallSite& site, const ArgumentKey& key,
                                 std::unique_ptr<Resolution> resolution) {
    // Set before the entry is published, because other threads read it as const once it is in the
    // table.
    resolution->ownTypes = TakesOwnTypes(*resolution, key);
    Table& table = Resolutions();
    std::unique_lock lock(table.mutex);
    auto [it, inserted] = table.entries.emplace(
        Key{site.cls, site.type, site.result, std::string(site.name), KindsText(key)},
        resolution.get());
    // Two threads can miss and resolve the same key. The first entry stays; the later resolution
    // is freed with its unique_ptr, and its caller gets the stored one. Releasing after emplace
    // keeps ownership here if the insertion throws.
    if (inserted) resolution.release();
    return Cached(it->first, it->second, key.arity);
}

}  // namespace store::java::detail

/*
 * Keeps integer settings in a map, with one mutex guarding each access.
 */
#include "desktop/runtime/MemoryPreferences.h"

namespace store::desktop {

int MemoryPreferences::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A missing key is not inserted, so Has stays false after a read that returned the fallback.
    return it == values_.end() ? fallback : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

bool MemoryPreferences::Has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

}  // namespace store::desktop

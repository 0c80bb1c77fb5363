/*
 * Passes reads straight to the wrapped store and tells the watchers of each write before storing
 * it. The mutex guards the watcher table, not the store or the calls to watchers.
 */
#include "desktop/runtime/WatchedPreferences.h"

#include <utility>
#include <vector>

#include "desktop/runtime/ThreadName.h"

namespace store::desktop {

WatchedPreferences::WatchedPreferences(std::unique_ptr<IPreferences> store)
    : store_(std::move(store)) {}

int WatchedPreferences::GetInt(const std::string& key, int fallback) const {
    return store_->GetInt(key, fallback);
}

void WatchedPreferences::SetInt(const std::string& key, int value) {
    std::vector<Watcher> watchers;
    {
        // Copying the watchers lets the lock go before they are called. One that another thread
        // removes in the meantime may still hear this write.
        std::lock_guard lock(mutex_);
        for (const auto& [id, watcher] : watchers_) watchers.push_back(watcher);
    }
    // Outside the lock: a watcher may unwatch, or read the preferences.
    const PreferenceWrite write{key, value, CurrentThreadName()};
    for (const auto& watcher : watchers) watcher(write);
    store_->SetInt(key, value);
}

int WatchedPreferences::Watch(Watcher watcher) {
    std::lock_guard lock(mutex_);
    const int id = nextWatcher_++;
    watchers_.emplace(id, std::move(watcher));
    return id;
}

void WatchedPreferences::Unwatch(int id) {
    std::lock_guard lock(mutex_);
    watchers_.erase(id);
}

}  // namespace store::desktop

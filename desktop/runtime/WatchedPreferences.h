#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "storelayer/platform/Preferences.h"

namespace store::desktop {

// One SetInt on the host's preferences: what was asked to be stored, and by which thread.
struct PreferenceWrite {
    std::string key;
    int value = 0;
    std::string thread;
};

// The host's preferences with every write told to the watchers, so that a tool reads what a
// component stored (the consent gate's consent) rather than guessing it from log lines. A
// watcher hears a write on the writing thread before it reaches the store: a store that then
// fails to write (a full disk) does not hide it, the writer reports that failure itself.
class WatchedPreferences final : public IPreferences {
  public:
    using Watcher = std::function<void(const PreferenceWrite&)>;

    explicit WatchedPreferences(std::unique_ptr<IPreferences> store);

    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;

    int Watch(Watcher watcher);
    void Unwatch(int id);

  private:
    const std::unique_ptr<IPreferences> store_;
    mutable std::mutex mutex_;
    std::map<int, Watcher> watchers_;
    int nextWatcher_ = 1;
};

}  // namespace store::desktop

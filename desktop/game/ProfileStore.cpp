/*
 * Keeps the diamond balance, its history and its listeners behind one mutex. Both kinds of write
 * go through Change, which updates the balance and the history together and then announces the
 * change on the calling thread.
 */
#include "desktop/game/ProfileStore.h"

#include "desktop/runtime/ThreadName.h"

namespace store::desktop {

ProfileStore::ProfileStore(int diamonds, std::thread::id mainThread)
    : mainThread_(mainThread), diamonds_(diamonds) {}

int ProfileStore::Diamonds() const {
    std::lock_guard lock(mutex_);
    return diamonds_;
}

void ProfileStore::SetDiamonds(int diamonds) {
    Change(diamonds, false);
}

void ProfileStore::GrantReward(int diamonds) {
    Change(diamonds, true);
}

void ProfileStore::Change(int amount, bool reward) {
    BalanceChange change;
    change.thread = CurrentThreadName();
    change.onMainThread = std::this_thread::get_id() == mainThread_;
    change.reward = reward;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        change.before = diamonds_;
        // From a balance of 50, a reward of 100 gives 150, while setting 100 gives 100.
        change.after = reward ? diamonds_ + amount : amount;
        diamonds_ = change.after;
        changes_.push_back(change);
        // Copied under the lock, so a listener removed during the announcement may still get this
        // change.
        for (const auto& [id, listener] : listeners_) listeners.push_back(listener);
    }
    // Outside the lock: a listener may read the balance or unsubscribe.
    for (const auto& listener : listeners) listener(change);
}

int ProfileStore::Subscribe(Listener listener) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused, so an old id cannot remove a newer listener.
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void ProfileStore::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

std::vector<BalanceChange> ProfileStore::Changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

}  // namespace store::desktop

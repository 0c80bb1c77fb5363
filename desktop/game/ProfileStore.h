#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace store::desktop {

// One change of the diamond balance, as recorded and announced.
struct BalanceChange {
    int before = 0;
    int after = 0;
    std::string thread;         // name of the thread that made the change and announced it
    bool onMainThread = false;  // that thread was the game's main thread
    bool reward = false;        // the game granted a reward (GrantReward), not another change
};

// The game's profile store: the player's diamond balance. A write records the new balance and
// announces the change to the listeners (the screens that show it), on the writing thread.
// The balance is game state of the main thread; the record says which thread wrote, so that a
// write from elsewhere shows.
class ProfileStore : public std::enable_shared_from_this<ProfileStore> {
  public:
    using Listener = std::function<void(const BalanceChange&)>;

    ProfileStore(int diamonds, std::thread::id mainThread);

    int Diamonds() const;
    void SetDiamonds(int diamonds);
    // Adds a reward to the balance; the change says it is one.
    void GrantReward(int diamonds);

    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // Every change so far, in order.
    std::vector<BalanceChange> Changes() const;

  private:
    // A reward adds `amount` to the balance, any other change sets it to `amount`; the change
    // is recorded and announced.
    void Change(int amount, bool reward);

    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    int diamonds_;
    std::vector<BalanceChange> changes_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace store::desktop

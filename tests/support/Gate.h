#pragma once

#include <condition_variable>
#include <mutex>

namespace store::testing {

// Holds one thread at a point of the test's choosing: that thread enters and waits, the test
// waits until it has entered (or polls), acts, and then lets it go. Once released, the gate
// stays open.
class Gate {
  public:
    void EnterAndWait() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    void AwaitEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    bool Entered() {
        const std::lock_guard lock(mutex_);
        return entered_;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

}  // namespace store::testing

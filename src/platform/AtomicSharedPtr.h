#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace store {

// A shared pointer that threads read and replace at the same time: load, store and
// compare-and-swap. The pointer itself is guarded by a one-bit spin flag held only for a
// reference-count change, which is how std::atomic<std::shared_ptr> is built in libstdc++ too;
// we keep our own because the GCC 12 one releases the flag after a load with relaxed order,
// which is a data race that ThreadSanitizer rightly reports.
template <class T>
class AtomicSharedPtr {
  public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> Load() const {
        Guard guard(busy_);
        return value_;
    }

    void Store(std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        {
            Guard guard(busy_);
            old = std::exchange(value_, std::move(desired));
        }
        // `old` is released outside the guard: its destructor may run arbitrary code.
    }

    // Installs `desired` when the field still holds `expected` (same object); otherwise loads
    // the current value into `expected`. Returns whether it installed.
    bool CompareExchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        {
            Guard guard(busy_);
            if (value_ != expected) {
                old = std::exchange(expected, value_);
            } else {
                old = std::exchange(value_, std::move(desired));
                return true;
            }
        }
        return false;
    }

  private:
    class Guard {
      public:
        explicit Guard(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire)) {
                while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
            }
        }
        ~Guard() { flag_.clear(std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        std::atomic_flag& flag_;
    };

    mutable std::atomic_flag busy_;
    std::shared_ptr<T> value_;
};

}  // namespace store

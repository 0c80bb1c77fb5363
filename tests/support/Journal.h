#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace store::testing {

// Entries written from whichever thread a handler or action runs on, read back in order.
template <class T>
class JournalOf {
  public:
    void Add(T entry) {
        const std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<T> Entries() const {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<T> entries_;
};
using Journal = JournalOf<std::string>;

}  // namespace store::testing

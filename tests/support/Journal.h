#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace store::testing {

// Entries written from whichever thread a handler or action runs on, read back in order.
class Journal {
  public:
    void Add(std::string entry) {
        const std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() const {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

}  // namespace store::testing

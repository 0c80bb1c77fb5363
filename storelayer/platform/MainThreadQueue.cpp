#include "storelayer/platform/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "storelayer/platform/FailureLog.h"

namespace store {
namespace {

void ReportFailure(const std::string& what, const std::exception_ptr& failure) {
    try {
        LogFailure(what + " failed: ", failure);
    } catch (...) {
        // No log to write to (none installed): there is nowhere left to report it, and the
        // frame must go on.
    }
}

}  // namespace

void MainThreadQueue::Post(std::string what, Work work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(what), std::move(work)});
    count_.store(pending_.size(), std::memory_order_release);
}

std::size_t MainThreadQueue::Drain() {
    if (count_.load(std::memory_order_acquire) == 0) return 0;
    std::vector<Item> batch = std::move(spare_);
    batch.clear();
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
        count_.store(0, std::memory_order_relaxed);
    }
    for (auto& item : batch) {
        try {
            item.work();
        } catch (...) {
            ReportFailure(item.what, std::current_exception());
        }
    }
    const std::size_t ran = batch.size();
    batch.clear();  // the work's captures go now, as they did when the batch was a local
    spare_ = std::move(batch);
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace store

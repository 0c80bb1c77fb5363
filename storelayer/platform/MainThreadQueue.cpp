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
}

std::size_t MainThreadQueue::Drain() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& item : batch) {
        try {
            item.work();
        } catch (...) {
            ReportFailure(item.what, std::current_exception());
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace store

/*
 * Collects work under a lock and runs it in batches outside the lock.
 */
#include "platform/MainThreadQueue.h"

#include <exception>
#include <utility>

namespace store {

void MainThreadQueue::Post(Work work) {
    // Calling an empty function would throw bad_function_call in Drain.
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<Work> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets a running item call Post, which locks the same non-recursive mutex.
        batch.swap(pending_);
    }
    std::exception_ptr first;
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace store

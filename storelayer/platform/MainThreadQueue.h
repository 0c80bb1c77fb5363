#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace store {

// Hands work from any thread over to the main loop, which drains it once per frame.
class MainThreadQueue {
  public:
    using Work = std::function<void()>;

    // `what` names the work in the line that reports its failure.
    void Post(std::string what, Work work);
    void Post(Work work) { Post("main-thread work", std::move(work)); }

    // Main loop thread: runs what was posted before this call, in posting order. Work posted
    // while draining waits for the next frame, so a self-reposting item cannot stall a frame.
    // Returns the number of items run. Every item runs: a failing one is logged as an error
    // line "<what> failed: <message>" and stops nothing; Drain itself does not throw.
    std::size_t Drain();

    std::size_t Pending() const;

  private:
    struct Item {
        std::string what;
        Work work;
    };

    mutable std::mutex mutex_;
    std::vector<Item> pending_;
    // Items posted and not yet taken, readable without the lock: a frame with nothing to run
    // takes no lock.
    std::atomic<std::size_t> count_{0};
    // The batch list of the previous drain, kept with its capacity for the next one.
    std::vector<Item> spare_;
};

}  // namespace store

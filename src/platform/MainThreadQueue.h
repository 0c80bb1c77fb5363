#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace store {

// Hands work from any thread over to the main loop, which drains it once per frame.
class MainThreadQueue {
  public:
    using Work = std::function<void()>;

    void Post(Work work);

    // Main loop thread: runs what was posted before this call, in posting order. Work posted
    // while draining waits for the next frame, so a self-reposting item cannot stall a frame.
    // Returns the number of items run. An item that throws does not stop the others; the
    // first exception is rethrown after the rest have run.
    std::size_t Drain();

    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Work> pending_;
};

}  // namespace store

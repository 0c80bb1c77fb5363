#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "storelayer/platform/AtomicSharedPtr.h"
#include "storelayer/platform/Callback.h"

namespace store {

// The claims of a unit's loads in flight on the unit. A load's listener holds its claim, and
// through it the unit, until one of the load's ending events (failure, close, skip,
// time-over) has been handled, or DestroyAD drops the unit's loads, or Java lets go of the
// listener. So a ready event can still show the ad on the unit that loaded it after the
// manager replaced that unit, and no cycle through the unit's Java bridge object (which holds
// the listener) outlives the load. Safe from any thread.
class LoadHolds {
  public:
    class Hold {
      public:
        explicit Hold(std::shared_ptr<const void> unit) : unit_(std::move(unit)) {}
        void Release() { unit_.Store(nullptr); }

      private:
        AtomicSharedPtr<const void> unit_;
    };

    // A new claim on `unit`, kept until released or dropped.
    std::shared_ptr<Hold> Add(std::shared_ptr<const void> unit);
    // Releases every claim made so far.
    void ReleaseAll();

    // The handlers of an ending event: `handlers`, then the release of `hold`, which happens
    // also when a handler throws.
    template <class... Args>
    static Callback<Args...> Ending(Callback<Args...> handlers, std::shared_ptr<Hold> hold) {
        return Callback<Args...>(
            [handlers = std::move(handlers), hold = std::move(hold)](Args... args) {
                struct ReleaseOnExit {
                    Hold& hold;
                    ~ReleaseOnExit() { hold.Release(); }
                } release{*hold};
                handlers.Invoke(std::move(args)...);
            });
    }

  private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<Hold>> holds_;
};

}  // namespace store

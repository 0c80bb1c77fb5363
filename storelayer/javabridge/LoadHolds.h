#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace store {

// The loads in flight of one owner (an ad unit), shared by the owner and the listeners of its
// loads. While a load is in flight its owner stays alive, so a ready event can still show the
// ad on the unit that loaded it after the manager replaced that unit. Loads are counted rather
// than recorded, so a load costs no allocation here, and nothing here owns a listener: no
// cycle through the unit's Java bridge object (which holds the listener) outlives the loads.
// Safe from any thread.
class LoadHolds {
  public:
    using Ticket = std::uint64_t;

    // A load of `owner` (the same object at every call) begins: the owner is held until every
    // load begun since the last ReleaseAll has ended. The ticket ends that load.
    Ticket Begin(std::shared_ptr<const void> owner);
    // The load of `ticket` ends; a ticket from before the last ReleaseAll ends nothing.
    void End(Ticket ticket) noexcept;
    // Every load begun so far ends at once.
    void ReleaseAll() noexcept;

  private:
    std::mutex mutex_;
    std::shared_ptr<const void> owner_;  // while loads_ > 0
    std::uint64_t loads_ = 0;
    Ticket round_ = 0;  // a new round after each ReleaseAll
};

}  // namespace store

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace store::detail {

// A version names one list of one event field for the life of the process: every change of
// every field draws a new one from this counter, so a version seen again is the same list of
// the same field, even where a field was made at the address of a dead one. 0 names none.
inline std::atomic<std::uint64_t> lastVersion{0};
inline std::uint64_t FreshVersion() noexcept {
    return lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The lists this thread last dispatched, one per slot, each held with the version it was read
// under. A dispatch whose field still shows that version runs the held list: it writes nothing
// that another thread reads or writes. The thread owns its references, so no list it may run
// is freed under it; a list it holds goes when the thread dispatches a newer version of that
// field (or of a field sharing the slot), or when the thread ends.
class ThreadSnapshots {
  public:
    // One cache line each, so a dispatch that finds its list reads one line of them.
    struct alignas(64) Entry {
        std::uint64_t version = 0;
        // The list's handlers as the dispatch reads them, kept beside it: no other line to read.
        const void* first = nullptr;
        std::size_t count = 0;
        std::shared_ptr<const void> list;  // a field's handler list, null when it is empty
    };

    // This thread's snapshots; null once the thread's own have been destroyed at its end
    // (a handler's destructor may still dispatch then).
    static ThreadSnapshots* Mine() noexcept {
        ThreadSnapshots* mine = current;
        return mine != nullptr ? mine : Make();
    }

    Entry& EntryFor(const void* field) noexcept {
        // Fields of one listener lie a few cache lines apart: spread them over the slots.
        const auto address = reinterpret_cast<std::uintptr_t>(field) >> 6;
        return entries_[(address * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    }

    // While a dispatch runs its handlers on this thread, nested dispatches leave the entries
    // alone: the outer one is reading a list an entry holds.
    bool Dispatching() const noexcept { return depth_ > 0; }
    class Running {
      public:
        explicit Running(ThreadSnapshots& snapshots) noexcept : snapshots_(snapshots) {
            ++snapshots_.depth_;
        }
        ~Running() { --snapshots_.depth_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        ThreadSnapshots& snapshots_;
    };

    ThreadSnapshots(const ThreadSnapshots&) = delete;
    ThreadSnapshots& operator=(const ThreadSnapshots&) = delete;

  private:
    static constexpr int kSlotBits = 4;

    ThreadSnapshots() noexcept = default;
    // The thread ends: later dispatches on it read their fields directly. The lists go with
    // the entries, after this body.
    ~ThreadSnapshots() {
        current = nullptr;
        ended = true;
    }

    static ThreadSnapshots* Make() noexcept {
        if (ended) return nullptr;
        static thread_local ThreadSnapshots mine;  // destroyed when the thread ends
        current = &mine;
        return current;
    }

    static inline thread_local constinit ThreadSnapshots* current = nullptr;
    static inline thread_local constinit bool ended = false;

    Entry entries_[std::size_t{1} << kSlotBits];
    int depth_ = 0;
};

}  // namespace store::detail

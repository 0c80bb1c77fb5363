#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace store::detail {

// A field shows dispatching threads its current handler list by the list's address (null for
// none): a list is immutable once made, and its vector sits on cache lines of its own, so the
// address names one list, whole, for as long as something owns it.
using ShownList = const void*;

// What each thread holds of the lists of event fields it dispatched, one slot per field (16
// slots, by the field's address), and the process-wide bookkeeping of the lists that fields
// have replaced.
//
// A slot is this thread's announcement that it may run the list it names (a hazard pointer):
// a list named by any thread's slot is not freed. A thread sets the slot when it first runs a
// field's current list, checks that the field still shows that list, and keeps it set after
// the dispatch, so that while the field is unchanged the next dispatch finds the list in its
// slot and runs it: it reads the field and its own slot and writes nothing another thread
// reads. The slot is released when the thread holds another list in it (the field's next one,
// or another field's sharing the slot), or when the thread ends.
//
// Changes are made one at a time under one process-wide lock (Change), which dispatch never
// takes: the change publishes the new list, then frees every replaced list that no thread's
// slot names; one still named is freed by a later change, or when the naming thread ends.
class ThreadSnapshots {
  public:
    using Slot = std::atomic<ShownList>;

    // This thread's slots; null once they have been destroyed at its end (a handler's
    // destructor may still dispatch then).
    static ThreadSnapshots* Mine() noexcept {
        ThreadSnapshots* mine = current;
        return mine != nullptr ? mine : Make();
    }

    Slot& SlotFor(const void* field) noexcept {
        // Fields of one listener lie a few cache lines apart: spread them over the slots.
        const auto address = reinterpret_cast<std::uintptr_t>(field) >> 6;
        return slots_[(address * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    }

    // Holds in `slot` the list `field` shows now and returns it (null, holding nothing, when
    // the field is empty). Once it returns, the list is not freed while the slot names it.
    static ShownList Hold(Slot& slot, const std::atomic<ShownList>& field) noexcept {
        ShownList list = field.load(std::memory_order_seq_cst);
        for (;;) {
            // Announced before the field is read again: a change that replaces the list after
            // this read finds the announcement when it looks for holders.
            slot.store(list, std::memory_order_seq_cst);
            if (list == nullptr) return nullptr;
            const ShownList again = field.load(std::memory_order_seq_cst);
            if (again == list) return list;
            list = again;
        }
    }

    // While a dispatch runs its handlers on this thread, nested dispatches leave the slots
    // alone: the outer one is running a list a slot holds.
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

    // One change of event fields: holds the process-wide lock of changes while it lasts, and
    // frees the lists it let go of after releasing it (a handler's destructor may change
    // an event field). A change allocates nothing of its own once the registry has grown to
    // the lists threads hold.
    class Change {
      public:
        Change() : lock_(Shared().mutex) {}
        ~Change() {
            lock_.unlock();
            for (std::size_t i = 0; i < freedCount_; ++i) freed_[i].reset();
            moreFreed_.clear();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

        // Shows `next` (null for no handlers) in `field`. `owner` owns what the field showed
        // until now; it is kept until no thread holds that list.
        void Publish(std::atomic<ShownList>& field, ShownList next,
                     std::shared_ptr<const void> owner) {
            const ShownList replaced = field.exchange(next, std::memory_order_seq_cst);
            Registry& shared = Shared();
            // One list may be shown by many fields (a handler list subscribed to each of a
            // unit's listeners): it is kept once, or the kept ones would grow while a thread
            // holds it. Another kept reference owns it too, so dropping this one frees nothing.
            if (replaced != nullptr && owner.get() == replaced &&
                std::none_of(shared.replaced.begin(), shared.replaced.end(),
                             [&](const auto& kept) { return kept.get() == replaced; }))
                shared.replaced.push_back(std::move(owner));
            FreeUnheld(shared, *this);
        }

      private:
        friend class ThreadSnapshots;
        void Free(std::shared_ptr<const void> list) {
            if (freedCount_ < freed_.size()) {
                freed_[freedCount_++] = std::move(list);
            } else {
                moreFreed_.push_back(std::move(list));
            }
        }

        std::unique_lock<std::mutex> lock_;
        // Most changes free one list: held here, without an allocation.
        std::array<std::shared_ptr<const void>, 4> freed_;
        std::size_t freedCount_ = 0;
        std::vector<std::shared_ptr<const void>> moreFreed_;
    };

    // How many replaced lists wait for threads to let go of them (diagnostics and tests).
    static std::size_t KeptLists() {
        Registry& shared = Shared();
        const std::lock_guard lock(shared.mutex);
        return shared.replaced.size();
    }

    ThreadSnapshots(const ThreadSnapshots&) = delete;
    ThreadSnapshots& operator=(const ThreadSnapshots&) = delete;

  private:
    static constexpr int kSlotBits = 4;

    // The threads' slots and the replaced lists, under the lock of changes.
    struct Registry {
        // Room for the replaced lists a few dozen threads may hold at once, so that a change
        // does not grow the list of them.
        Registry() { replaced.reserve(64); }
        std::mutex mutex;
        ThreadSnapshots* threads = nullptr;  // linked through next_
        std::vector<std::shared_ptr<const void>> replaced;
    };
    static Registry& Shared() {
        static Registry* const shared = new Registry();  // used by threads ending after exit
        return *shared;
    }

    // Hands the replaced lists that no thread's slot names to `change`, which frees them.
    static void FreeUnheld(Registry& shared, Change& change) {
        auto& replaced = shared.replaced;
        for (std::size_t i = 0; i < replaced.size();) {
            if (Held(shared, replaced[i].get())) {
                ++i;
                continue;
            }
            change.Free(std::move(replaced[i]));
            replaced[i] = std::move(replaced.back());
            replaced.pop_back();
        }
    }
    static bool Held(const Registry& shared, ShownList list) {
        for (const ThreadSnapshots* thread = shared.threads; thread != nullptr;
             thread = thread->next_) {
            for (const Slot& slot : thread->slots_) {
                if (slot.load(std::memory_order_seq_cst) == list) return true;
            }
        }
        return false;
    }

    ThreadSnapshots() {
        Registry& shared = Shared();
        const std::lock_guard lock(shared.mutex);
        next_ = shared.threads;
        shared.threads = this;
    }
    // The thread ends: later dispatches on it read their fields directly, and the lists only
    // it held are freed.
    ~ThreadSnapshots() {
        current = nullptr;
        ended = true;
        Change change;  // frees the lists only this thread held once the lock is released
        Registry& shared = Shared();
        ThreadSnapshots** link = &shared.threads;
        while (*link != this) link = &(*link)->next_;
        *link = next_;
        FreeUnheld(shared, change);
    }

    static ThreadSnapshots* Make() noexcept {
        if (ended) return nullptr;
        static thread_local ThreadSnapshots mine;  // destroyed when the thread ends
        current = &mine;
        return current;
    }

    static inline thread_local constinit ThreadSnapshots* current = nullptr;
    static inline thread_local constinit bool ended = false;

    // Read by changes looking for holders, written by this thread when it holds another list:
    // on lines of their own, away from what this thread writes on every dispatch.
    alignas(64) Slot slots_[std::size_t{1} << kSlotBits] = {};
    alignas(64) int depth_ = 0;
    ThreadSnapshots* next_ = nullptr;
};

}  // namespace store::detail

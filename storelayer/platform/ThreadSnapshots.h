#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace store::detail {

// One list of one event field as dispatching threads run it: its handlers in place and the
// list that owns them. Made by the change that installs the list and never changed after; on
// a line of its own, since every dispatching thread reads it. Freed once the field has moved
// on and no thread holds it.
struct alignas(64) HeldList {
    const void* first = nullptr;
    std::size_t count = 0;
    std::shared_ptr<const void> list;
};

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
    using Slot = std::atomic<const HeldList*>;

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
    static const HeldList* Hold(Slot& slot, const std::atomic<const HeldList*>& field) noexcept {
        const HeldList* list = field.load(std::memory_order_seq_cst);
        for (;;) {
            // Announced before the field is read again: a change that replaces the list after
            // this read finds the announcement when it looks for holders.
            slot.store(list, std::memory_order_seq_cst);
            if (list == nullptr) return nullptr;
            const HeldList* again = field.load(std::memory_order_seq_cst);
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
    // an event field).
    class Change {
      public:
        Change() : lock_(Shared().mutex) {}
        ~Change() {
            lock_.unlock();
            freed_.clear();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

        // Shows `next` (null for no handlers) in `field`; the list it replaces goes once no
        // thread holds it.
        void Publish(std::atomic<const HeldList*>& field, std::unique_ptr<HeldList> next) {
            const HeldList* replaced = field.exchange(next.release(), std::memory_order_seq_cst);
            Registry& shared = Shared();
            if (replaced != nullptr) shared.replaced.emplace_back(replaced);
            FreeUnheld(shared, freed_);
        }

      private:
        std::unique_lock<std::mutex> lock_;
        std::vector<std::unique_ptr<const HeldList>> freed_;
    };

    ThreadSnapshots(const ThreadSnapshots&) = delete;
    ThreadSnapshots& operator=(const ThreadSnapshots&) = delete;

  private:
    static constexpr int kSlotBits = 4;

    // The threads' slots and the replaced lists, under the lock of changes.
    struct Registry {
        std::mutex mutex;
        ThreadSnapshots* threads = nullptr;  // linked through next_
        std::vector<std::unique_ptr<const HeldList>> replaced;
    };
    static Registry& Shared() {
        static Registry* const shared = new Registry();  // used by threads ending after exit
        return *shared;
    }

    // Moves the replaced lists that no thread's slot names into `freed`.
    static void FreeUnheld(Registry& shared, std::vector<std::unique_ptr<const HeldList>>& freed) {
        auto& replaced = shared.replaced;
        for (std::size_t i = 0; i < replaced.size();) {
            if (Held(shared, replaced[i].get())) {
                ++i;
                continue;
            }
            freed.push_back(std::move(replaced[i]));
            replaced[i] = std::move(replaced.back());
            replaced.pop_back();
        }
    }
    static bool Held(const Registry& shared, const HeldList* list) {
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
        std::vector<std::unique_ptr<const HeldList>> freed;
        {
            Registry& shared = Shared();
            const std::lock_guard lock(shared.mutex);
            ThreadSnapshots** link = &shared.threads;
            while (*link != this) link = &(*link)->next_;
            *link = next_;
            FreeUnheld(shared, freed);
        }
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

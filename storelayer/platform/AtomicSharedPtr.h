#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

namespace store {

// A shared pointer that threads read and replace at the same time: load, store and
// compare-and-swap. A load never takes a lock and never waits for another thread, so event
// dispatch on SDK threads cannot be held up by a subscriber, nor by another dispatcher.
//
// How (split reference counts): the value sits in one of a few nodes inside the field, and one
// atomic word names the current node together with the number of loads that have visited it.
// A load counts itself in the word, copies the node's shared pointer, and then takes one off
// the node's own weight. The weight starts high; the writer that replaces the node takes off
// that start less the visits the word counted, so the weight comes back to zero exactly when
// the last visitor has left, and the node is free for a later value. A writer finds a free
// node at once unless every other node is still being copied from by loads (a matter of
// instructions) or held by other writers changing the same field at that very moment; only
// then does it wait. Loads never wait.
template <class T>
class AtomicSharedPtr {
  public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) { Store(std::move(value)); }
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;
    // The owner destroys a field that no thread reads any more.
    ~AtomicSharedPtr() { Retire(word_.load(std::memory_order_acquire)); }

    std::shared_ptr<T> Load() const {
        const std::uint64_t word = Visit();
        Node* node = NodeOf(word);
        std::shared_ptr<T> value = node != nullptr ? node->value : nullptr;
        Release(word, 1);
        return value;
    }

    void Store(std::shared_ptr<T> desired) {
        const std::uint64_t fresh = Claim(std::move(desired));
        Retire(word_.exchange(fresh, std::memory_order_acq_rel));
    }

    // Installs `desired` when the field still holds `expected` (same object); otherwise loads
    // the current value into `expected`. Returns whether it installed.
    bool CompareExchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        // Claimed before visiting: a writer waiting for a node must not hold a visit, or two
        // writers could each wait for the node the other one's visit keeps.
        const std::uint64_t fresh = Claim(std::move(desired));
        for (;;) {
            const std::uint64_t visited = Visit();
            Node* node = NodeOf(visited);
            if ((node != nullptr ? node->value.get() : nullptr) != expected.get()) {
                std::shared_ptr<T> current = node != nullptr ? node->value : nullptr;
                Release(visited, 1);
                Release(fresh, kOwned);
                expected = std::move(current);
                return false;
            }
            std::uint64_t word = word_.load(std::memory_order_relaxed);
            bool installed = false;
            while (SameNode(word, visited)) {
                if (word_.compare_exchange_weak(word, fresh, std::memory_order_acq_rel,
                                                std::memory_order_relaxed)) {
                    Retire(word);
                    installed = true;
                    break;
                }
            }
            Release(visited, 1);
            if (installed) return true;
            // Replaced meanwhile: compare again with what is there now.
        }
    }

  private:
    // The word: the node's index in the top three bits (all ones for none), the visits of
    // that node below them; 2^61 visits outlast any run.
    static constexpr int kIndexShift = 61;
    static constexpr std::uint64_t kVisits = (std::uint64_t{1} << kIndexShift) - 1;
    static constexpr std::uint64_t kEmpty = ~kVisits;
    // A node's weight while the word names it: more than the word can count.
    static constexpr std::int64_t kOwned = std::int64_t{1} << 62;
    static constexpr std::uint64_t kNodes = 4;

    // Each on a cache line of its own: the word and the weights are what dispatching threads
    // write, and sharing a line between them costs about as much as a lock.
    struct alignas(64) Node {
        std::shared_ptr<T> value;
        std::atomic<std::int64_t> weight{0};
        std::atomic<bool> inUse{false};
    };

    static bool SameNode(std::uint64_t a, std::uint64_t b) {
        return (a & ~kVisits) == (b & ~kVisits);
    }
    Node* NodeOf(std::uint64_t word) const {
        const std::uint64_t index = word >> kIndexShift;
        return index < kNodes ? &nodes_[index] : nullptr;
    }

    std::uint64_t Visit() const { return word_.fetch_add(1, std::memory_order_acquire); }

    // A free node holding `value`, weighted as the word's; none for an empty value.
    std::uint64_t Claim(std::shared_ptr<T> value) {
        if (!value) return kEmpty;
        for (;;) {
            for (std::uint64_t index = 0; index < kNodes; ++index) {
                Node& node = nodes_[index];
                bool free = false;
                if (!node.inUse.compare_exchange_strong(free, true, std::memory_order_acquire))
                    continue;
                node.value = std::move(value);
                node.weight.store(kOwned, std::memory_order_relaxed);
                return index << kIndexShift;
            }
            std::this_thread::yield();  // see the class comment
        }
    }

    // The word no longer names this node: what it counted stays on the node's weight.
    void Retire(std::uint64_t word) const {
        Release(word, kOwned - static_cast<std::int64_t>(word & kVisits));
    }

    void Release(std::uint64_t word, std::int64_t weight) const {
        Node* node = NodeOf(word);
        if (node == nullptr) return;
        if (node->weight.fetch_sub(weight, std::memory_order_acq_rel) != weight) return;
        node->value.reset();
        node->inUse.store(false, std::memory_order_release);
    }

    alignas(64) mutable std::atomic<std::uint64_t> word_{kEmpty};
    mutable Node nodes_[kNodes];
};

}  // namespace store

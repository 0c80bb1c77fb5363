#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "storelayer/platform/AtomicSharedPtr.h"
#include "storelayer/platform/ThreadSnapshots.h"

namespace store {

template <class Owner, class... Args>
class Event;

namespace detail {

// Every dispatching thread reads the handlers and the lists while subscribers change their
// reference counts: each sits on cache lines of its own, away from its counts, so that a
// change does not slow every reader down.
template <class T>
struct alignas(64) OwnLines {
    template <class... A>
    explicit OwnLines(std::in_place_t, A&&... arguments) : value(std::forward<A>(arguments)...) {}
    T value;
};
template <class T, class... A>
std::shared_ptr<T> MakeOnOwnLines(A&&... arguments) {
    auto block = std::make_shared<OwnLines<T>>(std::in_place, std::forward<A>(arguments)...);
    return std::shared_ptr<T>(block, &block->value);
}

// One handler in a list: how to call it, and the handler itself (its owner, whose pointer is
// what to call and the handler's identity), read side by side by a dispatch: no load of the
// handler object before the call.
template <class... Args>
struct HandlerEntry {
    void (*call)(void* target, Args... args);
    std::shared_ptr<void> target;

    // Called as std::function would: each handler gets its own copies of the arguments.
    template <class F>
    static void Call(void* target, Args... args) {
        std::invoke(*static_cast<F*>(target), std::forward<Args>(args)...);
    }
    friend bool operator==(const HandlerEntry& a, const HandlerEntry& b) {
        return a.target == b.target;
    }
};

}  // namespace detail

// An immutable, ordered list of handlers. Copies share the same handlers, so a handler keeps
// its identity wherever the list goes: that identity is what removal matches on.
template <class... Args>
class Callback {
  public:
    Callback() = default;

    // One handler with an identity of its own. An empty function (a null std::function or
    // function pointer) makes an empty list, so subscribing it changes nothing.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Callback> &&
             std::is_invocable_v<std::remove_cvref_t<F>&, Args...>)
        Callback(F&& handler) {  // NOLINT(google-explicit-constructor): handlers read like values
        if constexpr (std::is_constructible_v<bool, const std::remove_cvref_t<F>&>) {
            if (!static_cast<bool>(handler)) return;
        }
        using Target = std::decay_t<F>;
        handlers_ = detail::MakeOnOwnLines<const List>(
            List{Entry{&Entry::template Call<Target>,
                       detail::MakeOnOwnLines<Target>(std::forward<F>(handler))}});
    }

    bool IsEmpty() const { return !handlers_ || handlers_->empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    std::size_t Size() const { return handlers_ ? handlers_->size() : 0; }

    // Calls every handler in order on this thread. A handler that throws stops the rest and
    // the exception reaches the caller.
    void Invoke(Args... args) const {
        if (!handlers_) return;
        const auto keep = handlers_;  // the list outlives handlers that drop their owner
        Run(*keep, args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Appends the handlers of `other`, in order. An empty `other` changes nothing.
    [[nodiscard]] Callback Combined(const Callback& other) const {
        if (other.IsEmpty()) return *this;
        if (IsEmpty()) return other;
        List merged(*handlers_);
        merged.insert(merged.end(), other.handlers_->begin(), other.handlers_->end());
        return Callback(detail::MakeOnOwnLines<const List>(std::move(merged)));
    }

    // Removes the last contiguous run equal to `other`'s handlers; absent means unchanged.
    [[nodiscard]] Callback Removed(const Callback& other) const {
        if (other.IsEmpty() || IsEmpty()) return *this;
        const List& mine = *handlers_;
        const List& run = *other.handlers_;
        if (run.size() > mine.size()) return *this;
        for (std::size_t start = mine.size() - run.size() + 1; start-- > 0;) {
            if (!std::equal(run.begin(), run.end(),
                            mine.begin() + static_cast<std::ptrdiff_t>(start)))
                continue;
            List rest;
            rest.reserve(mine.size() - run.size());
            rest.insert(rest.end(), mine.begin(),
                        mine.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(), mine.begin() + static_cast<std::ptrdiff_t>(start + run.size()),
                        mine.end());
            if (rest.empty()) return Callback();
            return Callback(detail::MakeOnOwnLines<const List>(std::move(rest)));
        }
        return *this;
    }

    Callback& operator+=(const Callback& other) { return *this = Combined(other); }
    Callback& operator-=(const Callback& other) { return *this = Removed(other); }
    friend Callback operator+(const Callback& a, const Callback& b) { return a.Combined(b); }
    friend Callback operator-(const Callback& a, const Callback& b) { return a.Removed(b); }

    // Same handlers (by identity) in the same order.
    friend bool operator==(const Callback& a, const Callback& b) {
        if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
        return *a.handlers_ == *b.handlers_;
    }

  private:
    template <class Owner, class... EventArgs>
    friend class Event;

    using Entry = detail::HandlerEntry<Args...>;
    using List = std::vector<Entry>;
    explicit Callback(std::shared_ptr<const List> handlers) : handlers_(std::move(handlers)) {}

    static void Run(std::span<const Entry> handlers, Args&... args) {
        for (const Entry& handler : handlers) handler.call(handler.target.get(), args...);
    }

    std::shared_ptr<const List> handlers_;
};

// An event field: callers subscribe and unsubscribe, only the owner reads it. Changes are made
// one at a time (a process-wide lock that dispatch never takes, but for a thread's first
// dispatch, which registers its slots): each installs a new list and shows it to dispatching
// threads by the list's address. See docs/event-fields.md.
//
// Dispatch takes no lock and, while the field is unchanged, writes nothing another thread
// reads: it reads the list the field shows and finds it already held by this thread (see
// detail::ThreadSnapshots), then runs it in place. After a change it holds the new list in
// its slot: one store to a line of its own, and no read-modify-write on a shared word. What
// it guarantees:
// - A dispatch runs the list of one moment, whole, whatever changes meanwhile.
// - A dispatch that starts after an Unsubscribe has returned (on that thread, or on one that
//   the unsubscribing thread has handed over to since: a lock, an atomic release and acquire,
//   a join, a queue) does not run the handlers removed. A dispatch that had already started
//   may still run them, as it holds the list it read.
// - No list is freed while a dispatch runs it: the list stays held in the dispatching
//   thread's slot. A thread holds the last list it ran of a field until it dispatches that
//   field again after a change, or another field taking the same of its 16 slots, or it
//   ends; a list the field has replaced and no thread holds any more is freed by the next
//   change of any event field (or by the end of the last thread that held it). So a removed
//   handler's captures may outlive the Unsubscribe for that long.
template <class Owner, class... Args>
class Event {
  public:
    using Handlers = Callback<Args...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // The owner destroys a field that no thread dispatches any more; threads may still hold
    // its last list, which then goes as the replaced ones do.
    ~Event() {
        // A field that shows nothing has nothing a thread may hold: no change to make (most of
        // a listener's fields have no handlers).
        if (shown_.load(std::memory_order_acquire) == nullptr) return;
        detail::ThreadSnapshots::Change change;
        change.Publish(shown_, nullptr, field_.Load());
    }

    void Subscribe(const Handlers& handlers) {
        Update([&](const Handlers& current) { return current.Combined(handlers); });
    }
    void Unsubscribe(const Handlers& handlers) {
        Update([&](const Handlers& current) { return current.Removed(handlers); });
    }
    Event& operator+=(const Handlers& handlers) {
        Subscribe(handlers);
        return *this;
    }
    Event& operator-=(const Handlers& handlers) {
        Unsubscribe(handlers);
        return *this;
    }

  private:
    friend Owner;
    using List = typename Handlers::List;

    // One read of the field; the dispatcher invokes what it got, whatever happens meanwhile.
    Handlers Snapshot() const { return Handlers(field_.Load()); }

    // How an owner raises the event: one read of the field, nothing when it is empty,
    // otherwise its handlers in order on this thread. A handler that throws stops the rest and
    // the exception reaches the owner's caller. Arguments are evaluated before the field is
    // read.
    void Dispatch(Args... args) const {
        detail::ShownList shown = shown_.load(std::memory_order_acquire);
        detail::ThreadSnapshots* mine = detail::ThreadSnapshots::Mine();
        if (mine == nullptr) return RunRead(args...);  // the thread is ending
        detail::ThreadSnapshots::Slot& slot = mine->SlotFor(this);
        if (slot.load(std::memory_order_relaxed) != shown) {
            // A nested dispatch leaves the slot to the outer one, which may be running its list.
            if (mine->Dispatching()) return RunRead(args...);
            // Also when the field is empty: the slot lets go of what it held.
            shown = detail::ThreadSnapshots::Hold(slot, shown_);
        }
        if (shown == nullptr) return;
        const detail::ThreadSnapshots::Running running(*mine);
        Handlers::Run(*static_cast<const List*>(shown), args...);
    }

    // The list as it is now, held for the dispatch only.
    void RunRead(Args&... args) const {
        const auto list = field_.Load();
        if (list) Handlers::Run(*list, args...);
    }

    template <class Change>
    void Update(Change change) {
        detail::ThreadSnapshots::Change changing;
        auto current = field_.Load();
        Handlers next = change(Handlers(current));
        if (next.handlers_ == current) return;  // nothing to change
        field_.Store(next.handlers_);
        const List* shown = next.IsEmpty() ? nullptr : next.handlers_.get();
        changing.Publish(shown_, shown, std::move(current));
    }

    // What dispatch reads, first: changed by every change, read by every dispatch.
    std::atomic<detail::ShownList> shown_{nullptr};
    // The list as a whole, for Snapshot and the dispatches that do not hold it in a slot.
    AtomicSharedPtr<const List> field_;
};

}  // namespace store

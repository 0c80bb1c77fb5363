#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "storelayer/platform/AtomicSharedPtr.h"

namespace store {

template <class Owner, class... Args>
class Event;

// An immutable, ordered list of handlers. Copies share the same handlers, so a handler keeps
// its identity wherever the list goes: that identity is what removal matches on.
template <class... Args>
class Callback {
  public:
    using Function = std::function<void(Args...)>;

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
        handlers_ = std::make_shared<const List>(
            List{std::make_shared<const Function>(std::forward<F>(handler))});
    }

    bool IsEmpty() const { return !handlers_ || handlers_->empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    std::size_t Size() const { return handlers_ ? handlers_->size() : 0; }

    // Calls every handler in order on this thread. A handler that throws stops the rest and
    // the exception reaches the caller.
    void Invoke(Args... args) const {
        if (!handlers_) return;
        const auto keep = handlers_;  // the list outlives handlers that drop their owner
        for (const auto& handler : *keep) (*handler)(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Appends the handlers of `other`, in order. An empty `other` changes nothing.
    [[nodiscard]] Callback Combined(const Callback& other) const {
        if (other.IsEmpty()) return *this;
        if (IsEmpty()) return other;
        List merged(*handlers_);
        merged.insert(merged.end(), other.handlers_->begin(), other.handlers_->end());
        return Callback(std::make_shared<const List>(std::move(merged)));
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
            return Callback(std::make_shared<const List>(std::move(rest)));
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

    using List = std::vector<std::shared_ptr<const Function>>;
    explicit Callback(std::shared_ptr<const List> handlers) : handlers_(std::move(handlers)) {}

    std::shared_ptr<const List> handlers_;
};

// An event field: callers subscribe and unsubscribe, only the owner reads it. Every change
// installs a new list by compare-and-swap, so dispatch needs no lock and a reader always sees
// a whole list.
template <class Owner, class... Args>
class Event {
  public:
    using Handlers = Callback<Args...>;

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

    // One read of the field; the dispatcher invokes what it got, whatever happens meanwhile.
    Handlers Snapshot() const { return Handlers(field_.Load()); }

    // How an owner raises the event: one snapshot, nothing when it is empty, otherwise its
    // handlers in order on this thread. A handler that throws stops the rest and the exception
    // reaches the owner's caller. Arguments are evaluated before the field is read.
    void Dispatch(Args... args) const {
        const Handlers handlers = Snapshot();
        if (handlers.IsEmpty()) return;
        handlers.Invoke(std::move(args)...);
    }

    template <class Change>
    void Update(Change change) {
        auto current = field_.Load();
        for (;;) {
            Handlers next = change(Handlers(current));
            if (next.handlers_ == current) return;  // nothing to change
            if (field_.CompareExchange(current, next.handlers_)) return;
        }
    }

    AtomicSharedPtr<const typename Handlers::List> field_;
};

}  // namespace store

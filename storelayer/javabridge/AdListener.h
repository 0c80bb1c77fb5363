#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "storelayer/javabridge/LoadHolds.h"
#include "storelayer/platform/java/JInterfaceProxy.h"

namespace store {

// One method of a listener interface as declared: its Java name, whether it ends the load,
// and the listener's event it raises.
template <class EventField>
struct DeclaredEvent {
    std::string_view method;
    bool endsLoad;
    EventField event;
};
template <class EventField>
DeclaredEvent(const char*, bool, EventField) -> DeclaredEvent<EventField>;

// One method of any interface of the declaration, with its parameter kinds as letters (I int,
// Z boolean, J long, F float, D double, T String, O any other object); kDeclaredMethods in
// AdListenerClasses.h lists them all, for checks of the listeners written by hand.
struct DeclaredMethod {
    std::string_view interfaceName;
    std::string_view method;
    std::string_view kinds;
};

// What every ad listener has: the hold of the load it serves and the dispatch of its events.
class AdListener : public JInterfaceProxy {
  public:
    ~AdListener() override { ReleaseLoad(); }

    // The load this listener serves, one of `holds`, keeps `owner` (its unit) alive until an
    // event marked by EndLoadOn has been handled (also when a handler throws), or ReleaseLoad
    // runs, or the listener goes, or `holds` releases all its loads. HoldLoad and EndLoadOn are
    // called before the listener goes to Java; ReleaseLoad is safe from any thread.
    void HoldLoad(std::shared_ptr<LoadHolds> holds, std::shared_ptr<const void> owner);
    // `event` (one of this listener's) ends the load. At most kMaxEndingEvents of them.
    void EndLoadOn(const void* event);
    void ReleaseLoad() noexcept {
        if (holding_.exchange(false, std::memory_order_acq_rel)) holds_->End(ticket_);
    }

    static constexpr std::size_t kMaxEndingEvents = 4;

  protected:
    explicit AdListener(const BindingTable& table) : JInterfaceProxy(table) {}

    // Every dispatcher: runs the event's handlers; when that event ends the load, the load's
    // hold goes after them, even when one throws.
    template <class EventField, class... Args>
    void Raise(EventField& event, Args&&... args) {
        const Raising raising(*this, &event);
        event.Dispatch(std::forward<Args>(args)...);
    }

    // How many of `routes` (a unit's Events(), see ads/AdUnit.h) copy into `event`; with
    // `endingOnly`, how many of those end the load.
    template <class Routes, class EventField>
    static constexpr int RouteCount(const Routes& routes, EventField event, bool endingOnly) {
        return std::apply(
            [&](const auto&... route) {
                return (0 + ... +
                        (SameEvent(route.event, event) && (!endingOnly || route.endsLoad) ? 1 : 0));
            },
            routes);
    }

  private:
    class Raising {
      public:
        Raising(AdListener& listener, const void* event) noexcept
            : listener_(listener), ends_(listener.EndsLoad(event)) {}
        ~Raising() {
            if (ends_) listener_.ReleaseLoad();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;

      private:
        AdListener& listener_;
        bool ends_;
    };

    template <class A, class B>
    static constexpr bool SameEvent(A a, B b) {
        if constexpr (std::is_same_v<A, B>) {
            return a == b;
        } else {
            return false;
        }
    }

    bool EndsLoad(const void* event) const noexcept;

    std::shared_ptr<LoadHolds> holds_;
    LoadHolds::Ticket ticket_ = 0;
    std::atomic<bool> holding_{false};
    std::array<std::atomic<const void*>, kMaxEndingEvents> endingEvents_{};
};

}  // namespace store

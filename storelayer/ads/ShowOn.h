#pragma once

#include <memory>
#include <utility>

namespace store {

// A ready handler that asks the unit whose load it serves to show the ad, while `requester`
// (who asked for the load: the manager) lives; an event after the requester has gone shows
// nothing. The requester is held while the show is asked for. The handler must not own the
// unit: the unit owns its Java bridge object, which holds the load's listener, which holds the
// handler, and Java cannot collect a cycle through a global reference; the load itself keeps
// the unit until it ends (javabridge/LoadHolds.h). Whatever the event carries is ignored.
template <class Unit>
auto ShowOn(std::weak_ptr<const void> requester, const std::shared_ptr<Unit>& unit) {
    return [requester = std::move(requester), weak = std::weak_ptr<Unit>(unit)](const auto&...) {
        const auto alive = requester.lock();
        if (!alive) return;
        if (auto loaded = weak.lock()) loaded->ShowAD();
    };
}

}  // namespace store

/*
 * Records each screen request and passes it to an optional handler.
 */
#include "desktop/runtime/RecordingHostGame.h"

namespace store::desktop {

void RecordingHostGame::OpenScreen(int screenId, const std::optional<std::string>& data,
                                   bool animate) {
    OpenScreenCall call{screenId, data, animate};
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        // The handler is copied so that it runs after the lock is released; it can then call
        // Calls, SetHandler or OpenScreen without blocking on mutex_.
        handler = handler_;
    }
    if (handler) handler(call);
}

std::vector<OpenScreenCall> RecordingHostGame::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingHostGame::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

}  // namespace store::desktop

#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "storelayer/hostgame/HostGame.h"

namespace store::desktop {

struct OpenScreenCall {
    int screenId = 0;
    std::optional<std::string> data;
    bool animate = false;
    friend bool operator==(const OpenScreenCall&, const OpenScreenCall&) = default;
};

// Stand-in for the host game: records what the layer asks of it and, when a handler is set,
// passes each call on (the desktop host uses that to change screens).
class RecordingHostGame final : public IHostGame {
  public:
    using Handler = std::function<void(const OpenScreenCall&)>;

    void OpenScreen(int screenId, const std::optional<std::string>& data, bool animate) override;

    std::vector<OpenScreenCall> Calls() const;
    void SetHandler(Handler handler);

  private:
    mutable std::mutex mutex_;
    std::vector<OpenScreenCall> calls_;
    Handler handler_;
};

}  // namespace store::desktop

#pragma once

#include <optional>
#include <string>

namespace store {

// What the layer calls in the host game. The game installs its implementation at start-up.
class IHostGame {
  public:
    virtual ~IHostGame() = default;
    // Opens one of the game's screens by its identifier in the game's screen list.
    virtual void OpenScreen(int screenId, const std::optional<std::string>& data, bool animate) = 0;
};

void InstallHostGame(IHostGame* game);
// Throws std::logic_error when no game is installed.
IHostGame& HostGame();

}  // namespace store

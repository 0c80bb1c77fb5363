/*
 * Holds the single game pointer without owning it; a later install replaces it, and null clears
 * it.
 */
#include "storelayer/hostgame/HostGame.h"

#include <stdexcept>

namespace store {
namespace {
IHostGame* installed = nullptr;
}

void InstallHostGame(IHostGame* game) {
    installed = game;
}

IHostGame& HostGame() {
    if (installed == nullptr) throw std::logic_error("no host game installed");
    return *installed;
}

}  // namespace store

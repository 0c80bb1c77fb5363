// A game's start: it includes the layer by its prefixed headers, hands work to the main-thread
// queue and drains it as its frame loop would, and links the manager.
#include <cstdio>

// Callback.h comes first by its prefixed name and again, unprefixed, inside the manager's
// header: while both spellings resolve, it must be taken once.
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/MainThreadQueue.h"
#include "storelayer/sdk/VivoSDKManager.h"

int main() {
    store::MainThreadQueue mainThread;
    int ran = 0;
    mainThread.Post([&ran] { ++ran; });
    mainThread.Drain();
    // No manager exists before the first screen creates one.
    const bool noManager = store::VivoSDKManager::TryInstance() == nullptr;
    std::printf("drained %d, manager %s\n", ran, noManager ? "absent" : "present");
    return ran == 1 && noManager ? 0 : 1;
}

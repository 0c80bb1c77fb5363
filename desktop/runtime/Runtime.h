#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <thread>

#include "desktop/runtime/DesktopApplication.h"
#include "desktop/runtime/FrameInfo.h"
#include "desktop/runtime/VirtualClock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace store::desktop {

// The headless game runtime's frame loop.
//
// One frame, Step(dt), in this order:
//   1. the clock advances by dt (virtual mode) and the frame info takes dt and the back key;
//   2. frame hooks run, in the order they were added, with the new clock time;
//   3. the main-thread queue is drained (work posted during the drain waits a frame);
// A quit requested through the application stops the loop: a Step that finds it requested
// runs no frame, and a frame during which it is requested is the last.
class Runtime {
public:
    using FrameHook = std::function<void(std::int64_t nowTicks)>;

    Runtime(VirtualClock& clock, FrameInfo& frame, MainThreadQueue& queue,
            DesktopApplication& application, ILog& log);

    // Runs one frame of `deltaSeconds`; false once the loop has stopped on a quit.
    bool Step(double deltaSeconds);
    // Steps frames of `deltaSeconds` until `seconds` have passed or the loop stops; returns
    // the number of frames run.
    int RunFor(double seconds, double deltaSeconds);

    int AddFrameHook(FrameHook hook);
    void RemoveFrameHook(int id);

    bool HasQuit() const { return hasQuit_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    // The thread that ran the latest frame.
    std::thread::id LoopThread() const { return loopThread_; }

private:
    VirtualClock& clock_;
    FrameInfo& frame_;
    MainThreadQueue& queue_;
    DesktopApplication& application_;
    ILog& log_;

    std::map<int, FrameHook> hooks_;
    int nextHookId_ = 1;
    bool hasQuit_ = false;
    std::uint64_t frameCount_ = 0;
    std::thread::id loopThread_;
};

}  // namespace store::desktop

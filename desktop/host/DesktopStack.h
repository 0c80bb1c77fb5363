#pragma once

#include <memory>

#include "desktop/runtime/DesktopHost.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store::desktop {

struct StackOptions {
    HostOptions host;
    // Starts an activity and makes it the player's current one, as a launched app has.
    bool startActivity = true;
};

// The whole desktop stack for one run or one test: the host services and runtime with the
// layer's components registered, the process's JVM (started on first use), a fresh Android
// activity with its UI thread, and the simulated store SDK reset and stepped by the frames:
// at each frame boundary it delivers the events due by the new virtual time and waits until
// they and the UI-thread work they caused are done.
class DesktopStack {
  public:
    explicit DesktopStack(StackOptions options = {});
    ~DesktopStack();
    DesktopStack(const DesktopStack&) = delete;
    DesktopStack& operator=(const DesktopStack&) = delete;

    DesktopHost& Host() { return *host_; }
    desktop::Runtime& Runtime() { return host_->Runtime(); }
    LogSink& Log() { return host_->Log(); }
    const JObjectRef& Activity() const { return activity_; }

    // One frame; the simulator is released first (see above).
    bool Step(double deltaSeconds = 1.0 / 60.0) { return host_->Step(deltaSeconds); }
    int RunFor(double seconds, double deltaSeconds = 1.0 / 60.0) {
        return host_->RunFor(seconds, deltaSeconds);
    }
    // Waits until the activity's UI thread has run everything posted to it.
    void AwaitUiIdle();

  private:
    std::unique_ptr<DesktopHost> host_;
    JObjectRef activity_;
};

}  // namespace store::desktop

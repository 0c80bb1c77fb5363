#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/java/JObjectRef.h"

namespace store::desktop {

struct ShownToast {
    std::string text;
    std::int32_t duration = 0;
    std::string thread;
    friend bool operator==(const ShownToast&, const ShownToast&) = default;
};

struct UiRun {
    std::string thread;
    bool inlineRun = false;  // runOnUiThread was called on the UI thread and ran it at once
    friend bool operator==(const UiRun&, const UiRun&) = default;
};

// Native side of the Android stand-ins (jar `android_standins`): the simulated device's
// activity and settings, and what the stand-ins recorded. Needs a bound Java bridge.
class AndroidDevice {
  public:
    AndroidDevice() = delete;

    // A new activity of the default package ("com.storelayer.game", version "1.0.0"), with its
    // own UI thread, made the player's current activity.
    static JObjectRef StartActivity();
    // Makes `activity` (none clears it) the player's current activity.
    static void SetCurrentActivity(const JObjectRef& activity);
    static void SetSdkInt(std::int32_t sdkInt);
    // Finishes and clears the current activity, restores the SDK level, forgets the records.
    static void Reset();

    // Blocks until the activity's UI queue is empty and no queued action runs. Not on the UI
    // thread.
    static void WaitUiIdle(const JObjectRef& activity);
    // The same for the current activity, if there is one.
    static void WaitUiIdle();

    static std::vector<ShownToast> Toasts();
    static std::vector<UiRun> UiRuns();
    // Failures that escaped queued UI actions, as "thread: class: message".
    static std::vector<std::string> UncaughtFailures();
};

}  // namespace store::desktop

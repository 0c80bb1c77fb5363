#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storelayer/platform/java/JObjectRef.h"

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

    // A new activity of the default package ("com.storelayer.game", version "1.0.0"), made the
    // player's current activity. Every activity shares the one UI thread.
    static JObjectRef StartActivity();
    // Makes `activity` (none clears it) the player's current activity.
    static void SetCurrentActivity(const JObjectRef& activity);
    // Build.VERSION.SDK_INT from now on (final in Java, as on Android: written through JNI).
    // Its start value is the JVM's system property com.storelayer.desktop.sdkInt, else 33.
    static void SetSdkInt(std::int32_t sdkInt);
    // Finishes and clears the current activity, waits until the UI thread is idle, restores the
    // SDK level to its start value, forgets the records.
    static void Reset();

    // Blocks until the UI thread, which every activity shares, has an empty queue and no
    // queued action runs. Not on the UI thread.
    static void WaitUiIdle();
    // The next runOnUiThread of any activity throws java.lang.IllegalStateException(message).
    static void FailNextRunOnUiThread(const std::string& message);

    static std::vector<ShownToast> Toasts();
    static std::vector<UiRun> UiRuns();
    // Failures that escaped queued UI actions, as "thread: class: message".
    static std::vector<std::string> UncaughtFailures();
};

}  // namespace store::desktop

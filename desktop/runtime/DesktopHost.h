#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "desktop/runtime/DesktopApplication.h"
#include "desktop/runtime/FrameInfo.h"
#include "desktop/runtime/LogSink.h"
#include "desktop/runtime/RecordingHostGame.h"
#include "desktop/runtime/Runtime.h"
#include "desktop/runtime/ScriptedPermissions.h"
#include "desktop/runtime/VirtualClock.h"
#include "desktop/runtime/WatchedPreferences.h"
#include "storelayer/platform/MainThreadQueue.h"
#include "storelayer/platform/Preferences.h"

namespace store::desktop {

struct HostOptions {
    // The embedded JVM plays the phone, so the layer's Java paths run by default.
    bool mobilePlatform = true;
    int screenWidth = 1080;
    int screenHeight = 2340;
    // Preferences file; none keeps preferences in memory.
    std::optional<std::filesystem::path> preferencesFile;
    // The clock reads the system time instead of moving with the frames.
    bool realTimeClock = false;
    // Echo log lines to stderr (also switched on by STORE_LOG_ECHO).
    bool echoLog = false;
};

// The desktop host: owns one of each platform service and the runtime, and installs them for
// the layer while it lives. The constructing thread is the main loop thread and is named
// "main". One host at a time; tests create a fresh one per test.
//
// The host game stand-in records every OpenScreen call; an id mapped with MapScreen also
// changes the runtime's screen (at the end of the frame when asked during one, and through the
// main-thread queue when asked from another thread).
class DesktopHost {
  public:
    explicit DesktopHost(HostOptions options = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    LogSink& Log() { return log_; }
    VirtualClock& Clock() { return clock_; }
    DesktopApplication& Application() { return application_; }
    IPreferences& Preferences() { return *preferences_; }
    // The same preferences, for watching what is written to them.
    WatchedPreferences& PreferenceWrites() { return *preferences_; }
    ScriptedPermissions& Permissions() { return permissions_; }
    FrameInfo& Frame() { return frame_; }
    MainThreadQueue& MainThread() { return mainThread_; }
    RecordingHostGame& Game() { return game_; }
    desktop::Runtime& Runtime() { return runtime_; }

    ComponentRegistry& Components() { return runtime_.Registry(); }

    bool Step(double deltaSeconds) { return runtime_.Step(deltaSeconds); }
    int RunFor(double seconds, double deltaSeconds) {
        return runtime_.RunFor(seconds, deltaSeconds);
    }
    void PressBackKey() { frame_.PressBackKey(); }
    void Tap(std::string_view nodeReference, Vec2 screenPosition) {
        runtime_.Tap(nodeReference, screenPosition);
    }
    // The host game's screen `id` opens this screen file (see ScreenLoader.h for the format).
    void MapScreen(int id, std::filesystem::path file) { runtime_.MapScreen(id, std::move(file)); }
    bool QuitRequested() const { return application_.QuitRequested(); }
    bool HasQuit() const { return runtime_.HasQuit(); }

  private:
    VirtualClock clock_;
    LogSink log_;
    DesktopApplication application_;
    std::unique_ptr<WatchedPreferences> preferences_;
    ScriptedPermissions permissions_;
    FrameInfo frame_;
    MainThreadQueue mainThread_;
    RecordingHostGame game_;
    desktop::Runtime runtime_;
};

}  // namespace store::desktop

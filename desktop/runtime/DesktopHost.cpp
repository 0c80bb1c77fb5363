/*
 * Builds the desktop services, publishes pointers to them for the layer, and routes the host
 * game's screen requests to the runtime on the loop thread. Members are constructed in declaration
 * order, so the clock and log exist before the services that take them.
 */
#include "desktop/runtime/DesktopHost.h"

#include <exception>
#include <string>
#include <thread>

#include "desktop/runtime/FilePreferences.h"
#include "desktop/runtime/MemoryPreferences.h"
#include "desktop/runtime/ThreadName.h"
#include "storelayer/hostgame/HostGame.h"
#include "storelayer/platform/Services.h"

namespace store::desktop {
namespace {

std::unique_ptr<IPreferences> MakeStore(const HostOptions& options, ILog& log) {
    if (options.preferencesFile) {
        return std::make_unique<FilePreferences>(*options.preferencesFile, log);
    }
    return std::make_unique<MemoryPreferences>();
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options)
    : clock_(options.realTimeClock),
      log_(clock_, options.echoLog),
      application_(options.mobilePlatform, options.screenWidth, options.screenHeight),
      preferences_(std::make_unique<WatchedPreferences>(MakeStore(options, log_))),
      permissions_(clock_),
      runtime_(clock_, frame_, mainThread_, application_, log_) {
    NameCurrentThread("main");
    Services services;
    services.log = &log_;
    services.clock = &clock_;
    services.application = &application_;
    services.preferences = preferences_.get();
    services.permissions = &permissions_;
    services.frame = &frame_;
    services.mainThread = &mainThread_;
    InstallServices(services);
    InstallHostGame(&game_);
    // The constructing thread's id is captured by value, to be compared with the caller's thread
    // on each request.
    game_.SetHandler([this, loop = std::this_thread::get_id()](const OpenScreenCall& call) {
        int id = call.screenId;
        // Copies the id rather than the call, because a posted task can run after the call object
        // is gone.
        auto open = [this, id] {
            try {
                runtime_.OpenMappedScreen(id);
            } catch (const std::exception& e) {
                // A failed screen change is logged here, so it does not unwind into the game call
                // or the queue.
                log_.Write(LogLevel::Error, std::string("Screen change failed: ") + e.what());
            }
        };
        if (std::this_thread::get_id() == loop) {
            open();
        } else {
            mainThread_.Post(open);
        }
    });
}

DesktopHost::~DesktopHost() {
    // The handler captures this and the installed services point at members, so both are withdrawn
    // before the members are destroyed.
    game_.SetHandler({});
    InstallHostGame(nullptr);
    InstallServices(Services{});
}

}  // namespace store::desktop

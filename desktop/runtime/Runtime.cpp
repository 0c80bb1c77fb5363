#include "desktop/runtime/Runtime.h"

#include <exception>
#include <string>
#include <vector>

namespace store::desktop {
namespace {

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

Runtime::Runtime(VirtualClock& clock, FrameInfo& frame, MainThreadQueue& queue,
                 DesktopApplication& application, ILog& log)
    : clock_(clock), frame_(frame), queue_(queue), application_(application), log_(log) {}

bool Runtime::Step(double deltaSeconds) {
    if (hasQuit_) return false;
    if (application_.QuitRequested()) {
        hasQuit_ = true;
        return false;
    }
    loopThread_ = std::this_thread::get_id();
    ++frameCount_;

    clock_.AdvanceSeconds(deltaSeconds);
    frame_.BeginFrame(static_cast<float>(deltaSeconds));

    std::int64_t now = clock_.UtcNowTicks();
    std::vector<int> hookIds;
    for (const auto& [id, hook] : hooks_) hookIds.push_back(id);
    for (int id : hookIds) {
        auto it = hooks_.find(id);
        if (it == hooks_.end()) continue;
        try {
            it->second(now);
        } catch (...) {
            log_.Write(LogLevel::Error, "Frame hook failed: " + Describe(std::current_exception()));
        }
    }

    try {
        queue_.Drain();
    } catch (...) {
        log_.Write(LogLevel::Error,
                   "Main-thread work failed: " + Describe(std::current_exception()));
    }

    if (application_.QuitRequested()) hasQuit_ = true;
    return !hasQuit_;
}

int Runtime::RunFor(double seconds, double deltaSeconds) {
    int frames = 0;
    if (!(deltaSeconds > 0)) return 0;
    std::int64_t end = clock_.UtcNowTicks() + SecondsToTicks(seconds);
    while (clock_.UtcNowTicks() < end && Step(deltaSeconds)) ++frames;
    return frames;
}

int Runtime::AddFrameHook(FrameHook hook) {
    int id = nextHookId_++;
    hooks_.emplace(id, std::move(hook));
    return id;
}

void Runtime::RemoveFrameHook(int id) { hooks_.erase(id); }

}  // namespace store::desktop

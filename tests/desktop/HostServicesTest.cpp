/*
 * Covers the services a desktop host provides: log, clock, application, permissions and the
 * main-thread queue, along with the frame loop that drives them. Tests call the layer through the
 * global accessors and then inspect the host's own objects, which stand behind those accessors
 * while the host lives. Time moves and posted work runs when a frame is stepped, so a test decides
 * exactly when each effect appears. Several tests call in from a second thread and join it before
 * reading results, which fixes the order of events.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/runtime/DesktopHost.h"
#include "storelayer/hostgame/HostGame.h"
#include "storelayer/platform/Services.h"

namespace store::desktop {
namespace {

TEST(DesktopHost, InstallsItsServicesAndRemovesThemWhenDestroyed) {
    {
        DesktopHost host;
        EXPECT_EQ(&store::Log(), &host.Log());
        EXPECT_EQ(&store::Clock(), &host.Clock());
        EXPECT_EQ(&store::Preferences(), &host.Preferences());
        EXPECT_EQ(&store::MainThread(), &host.MainThread());
        EXPECT_TRUE(store::Application().IsMobilePlatform());
        EXPECT_EQ(store::Application().ScreenWidth(), 1080);
        EXPECT_EQ(store::Application().ScreenHeight(), 2340);
    }
    // With the host gone the accessors throw instead of returning a reference to a destroyed
    // service.
    EXPECT_THROW(store::Log(), std::logic_error);
    EXPECT_THROW(store::HostGame(), std::logic_error);
}

TEST(DesktopHost, LogRecordsTimeLevelAndThread) {
    DesktopHost host;
    host.Step(0.25);
    LogWarning("on main");
    std::thread([] {
        // The name is set before logging because the line records the thread that writes it. Linux
        // limits such names to 15 characters plus the terminator, and this one has 10.
        pthread_setname_np(pthread_self(), "sdk-worker");
        LogError("on worker");
    }).join();
    auto lines = host.Log().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "on main");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].thread, "main");
    // A single step of 0.25 s has passed, so the stamp is a quarter of a second after the start.
    EXPECT_EQ(lines[0].ticks, VirtualClock::kStartTicks + kTicksPerSecond / 4);
    EXPECT_EQ(lines[1].thread, "sdk-worker");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
}

// Each line carries the stamp its order source gave as the line was written; without a
// source (none yet, or an empty one) the stamp is 0.
TEST(DesktopHost, LogLinesCarryTheStampOfTheOrderSource) {
    DesktopHost host;
    LogInfo("before");
    // The source increments before it returns, so the first stamped line gets 42 and the next 43.
    std::uint64_t next = 41;
    host.Log().SetOrderSource([&next] { return ++next; });
    LogInfo("first");
    std::thread([] { LogWarning("second"); }).join();
    // Removing the source also drops its reference to the local counter, which is destroyed before
    // the host.
    host.Log().SetOrderSource({});
    LogInfo("after");
    const auto lines = host.Log().Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].order, 0u);
    EXPECT_EQ(lines[1].order, 42u);
    EXPECT_EQ(lines[2].order, 43u);
    EXPECT_EQ(lines[3].order, 0u);
}

TEST(DesktopHost, VirtualClockMovesOnlyWithFrames) {
    DesktopHost host;
    auto start = store::Clock().UtcNowTicks();
    EXPECT_EQ(start, VirtualClock::kStartTicks);
    EXPECT_EQ(store::Clock().UtcNowTicks(), start);
    // Returns the number of frames run. Ten frames of 0.1 add up to exactly one second of ticks,
    // with no rounding drift.
    EXPECT_EQ(host.RunFor(1.0, 0.1), 10);
    EXPECT_EQ(store::Clock().UtcNowTicks(), start + kTicksPerSecond);
    EXPECT_FLOAT_EQ(store::CurrentFrame().DeltaTime(), 0.1f);
}

TEST(DesktopHost, BackKeyCountsForExactlyTheNextFrame) {
    DesktopHost host;
    host.PressBackKey();
    // A press between frames stays pending; the next step makes it visible and the step after that
    // clears it.
    EXPECT_FALSE(store::CurrentFrame().BackKeyPressed());
    host.Step(0.1);
    EXPECT_TRUE(store::CurrentFrame().BackKeyPressed());
    host.Step(0.1);
    EXPECT_FALSE(store::CurrentFrame().BackKeyPressed());
}

TEST(DesktopHost, QuitFromAnotherThreadStopsTheLoopOnTheMainThread) {
    DesktopHost host;
    EXPECT_TRUE(host.Step(0.1));
    std::thread([] { store::Application().Quit(); }).join();
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_FALSE(host.HasQuit());  // nothing stops until the loop sees it
    // Taken before the refused step, to show that a step which finds the quit request runs no
    // frame at all.
    auto frames = host.Runtime().FrameCount();
    EXPECT_FALSE(host.Step(0.1));
    EXPECT_TRUE(host.HasQuit());
    EXPECT_EQ(host.Runtime().FrameCount(), frames);
    EXPECT_EQ(host.RunFor(1.0, 0.1), 0);
}

TEST(DesktopHost, QuitDuringAFrameMakesItTheLast) {
    DesktopHost host;
    int ran = 0;
    host.Runtime().AddFrameHook([&](std::int64_t) { ++ran; });
    // Posted work runs inside the frame, so the request arrives when the frame is already under
    // way. That frame still counts its hook, but Step returns false and later runs do nothing.
    host.MainThread().Post([] { store::Application().Quit(); });
    EXPECT_FALSE(host.Step(0.1));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(host.RunFor(1.0, 0.1), 0);
    EXPECT_EQ(ran, 1);
}

TEST(DesktopHost, MainThreadWorkRunsInsideStepOnTheSteppingThread) {
    DesktopHost host;
    std::thread::id ranOn;
    std::int64_t ranAt = 0;
    // The work is queued from one thread and run by another. Both are joined before the captured
    // locals are read, so these need no lock.
    std::thread([&] {
        store::MainThread().Post([&] {
            ranOn = std::this_thread::get_id();
            ranAt = store::Clock().UtcNowTicks();
        });
    }).join();
    EXPECT_EQ(ranAt, 0);  // nothing runs outside a frame
    // Steps from a thread that did not create the host, which shows that queued work follows
    // whichever thread calls Step.
    std::thread stepper([&] { host.Step(0.5); });
    auto stepperId = stepper.get_id();
    stepper.join();
    EXPECT_EQ(ranOn, stepperId);
    EXPECT_EQ(ranAt, VirtualClock::kStartTicks + kTicksPerSecond / 2);
}

TEST(DesktopHost, FrameHooksSeeTheNewTimeBeforeQueuedWork) {
    DesktopHost host;
    std::vector<std::string> order;
    int id = host.Runtime().AddFrameHook([&](std::int64_t now) {
        // A step of 0.25 s is 2,500,000 ticks, and dividing by 1000 gives the 2500 expected below.
        // The work posted here runs later in the same frame.
        order.push_back("hook " + std::to_string((now - VirtualClock::kStartTicks) / 1000));
        store::MainThread().Post([&] { order.push_back("posted"); });
    });
    // This hook throws in both frames. Each failure is logged, hence the count of 2, and the
    // queued work of the first frame still runs.
    host.Runtime().AddFrameHook([](std::int64_t) { throw std::runtime_error("hook broke"); });
    host.Step(0.25);
    // After removal the second step adds neither a hook entry nor a posted one, so the list stays
    // at two.
    host.Runtime().RemoveFrameHook(id);
    host.Step(0.25);
    EXPECT_EQ(order, (std::vector<std::string>{"hook 2500", "posted"}));
    EXPECT_EQ(host.Log().Count("Frame hook failed: hook broke"), 2u);
}

TEST(DesktopHost, RealTimeLoopStopsOnQuit) {
    DesktopHost host;
    int frames = 0;
    host.Runtime().AddFrameHook([&](std::int64_t) {
        if (++frames == 3) store::Application().Quit();
    });
    // The hook ran three times although the result is 2, because the frame that asks to quit is
    // not counted.
    EXPECT_EQ(host.Runtime().RunRealTime(0, 0.001), 2);  // the third frame is the last
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(host.HasQuit());
}

TEST(DesktopHost, ApplicationServicesRecordWhatTheLayerAsked) {
    HostOptions options;
    options.mobilePlatform = false;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    DesktopHost host(options);
    EXPECT_FALSE(store::Application().IsMobilePlatform());
    EXPECT_EQ(store::Application().ScreenWidth(), 720);
    EXPECT_EQ(store::Application().ScreenHeight(), 1280);
    // The address is recorded for the test to read back.
    store::Application().OpenUrl("https://example.com/privacy");
    EXPECT_EQ(host.Application().OpenedUrls(),
              std::vector<std::string>{"https://example.com/privacy"});
    host.Application().SetMobilePlatform(true);
    EXPECT_TRUE(store::Application().IsMobilePlatform());
}

TEST(DesktopHost, PermissionDialogsAreAnsweredByScript) {
    DesktopHost host;
    auto& permissions = host.Permissions();
    const std::string phone = "android.permission.READ_PHONE_STATE";
    const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE";
    const std::string location = "android.permission.ACCESS_FINE_LOCATION";
    // Granted up front without a request, so this permission is absent from the list of requested
    // ones at the end.
    permissions.Grant(storage);
    // With no delay given, the answer takes effect within Request itself and no frame has to run.
    permissions.Script(phone, ScriptedPermissions::Answer::Grant);
    permissions.Script(location, ScriptedPermissions::Answer::Grant, 1.0);

    EXPECT_TRUE(store::Permissions().IsGranted(storage));
    EXPECT_FALSE(store::Permissions().IsGranted(phone));
    store::Permissions().Request(phone);
    EXPECT_TRUE(store::Permissions().IsGranted(phone));

    store::Permissions().Request(location);  // the player answers a second later
    // Nine frames reach 0.9 s, short of the scripted 1.0 s; the single step after them delivers
    // the answer.
    host.RunFor(0.9, 0.1);
    EXPECT_FALSE(store::Permissions().IsGranted(location));
    host.Step(0.1);
    EXPECT_TRUE(store::Permissions().IsGranted(location));

    const std::string tasks = "android.permission.GET_TASKS";
    store::Permissions().Request(tasks);  // no script: refused
    EXPECT_FALSE(store::Permissions().IsGranted(tasks));
    // Requests are listed in the order made, whether they were granted at once, granted later or
    // refused.
    EXPECT_EQ(permissions.RequestedPermissions(),
              (std::vector<std::string>{phone, location, tasks}));
}

}  // namespace
}  // namespace store::desktop

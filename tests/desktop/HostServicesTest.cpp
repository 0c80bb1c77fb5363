#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <thread>

#include "desktop/runtime/DesktopHost.h"
#include "hostgame/HostGame.h"
#include "platform/Services.h"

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
    EXPECT_THROW(store::Log(), std::logic_error);
    EXPECT_THROW(store::HostGame(), std::logic_error);
}

TEST(DesktopHost, LogRecordsTimeLevelAndThread) {
    DesktopHost host;
    host.Step(0.25);
    LogWarning("on main");
    std::thread([] {
        pthread_setname_np(pthread_self(), "sdk-worker");
        LogError("on worker");
    }).join();
    auto lines = host.Log().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "on main");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].thread, "main");
    EXPECT_EQ(lines[0].ticks, VirtualClock::kStartTicks + kTicksPerSecond / 4);
    EXPECT_EQ(lines[1].thread, "sdk-worker");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
}

TEST(DesktopHost, VirtualClockMovesOnlyWithFrames) {
    DesktopHost host;
    auto start = store::Clock().UtcNowTicks();
    EXPECT_EQ(start, VirtualClock::kStartTicks);
    EXPECT_EQ(store::Clock().UtcNowTicks(), start);
    EXPECT_EQ(host.RunFor(1.0, 0.1), 10);
    EXPECT_EQ(store::Clock().UtcNowTicks(), start + kTicksPerSecond);
    EXPECT_FLOAT_EQ(store::Frame().DeltaTime(), 0.1f);
}

TEST(DesktopHost, BackKeyCountsForExactlyTheNextFrame) {
    DesktopHost host;
    host.PressBackKey();
    EXPECT_FALSE(store::Frame().BackKeyPressed());
    host.Step(0.1);
    EXPECT_TRUE(store::Frame().BackKeyPressed());
    host.Step(0.1);
    EXPECT_FALSE(store::Frame().BackKeyPressed());
}

}  // namespace
}  // namespace store::desktop

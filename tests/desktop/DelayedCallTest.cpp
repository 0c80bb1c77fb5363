/*
 * Exercises delayed calls by name on a component, with time driven by hand. A test schedules
 * operations, steps the host through frames of a chosen length and compares the recorded run times
 * with the delays it asked for. Times are seconds since the virtual clock's start, so a fresh host
 * stands at 0 and results can be compared exactly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/runtime/DesktopHost.h"
#include "storelayer/platform/Services.h"

namespace store::desktop {
namespace {

// Records when its named operations run, on the virtual clock.
class Timer : public Component {
  public:
    Timer() {
        DefineOperation("Ring", [this] { rings.push_back(Now()); });
        DefineOperation("Other", [this] { others.push_back(Now()); });
        DefineOperation("Fail", [] { throw std::runtime_error("ring broke"); });
    }
    void Schedule(const std::string& name, double seconds) { Invoke(name, seconds); }
    void Cancel(const std::string& name) { CancelInvoke(name); }

    // Subtracts the start while both values are still whole ticks and divides last. With
    // 10,000,000 ticks to the second, five frames of 0.1 give 5,000,000 ticks and so exactly 0.5.
    static double Now() {
        return static_cast<double>(store::Clock().UtcNowTicks() - VirtualClock::kStartTicks) /
               static_cast<double>(kTicksPerSecond);
    }
    std::vector<double> rings;
    std::vector<double> others;
};

class DelayedCalls : public ::testing::Test {
  protected:
    DesktopHost host;
    // Members initialise in this order: the node and the timer are both made by the host's
    // runtime, so the host must come first.
    Node& node = host.Runtime().CreateNode("Clock");
    std::shared_ptr<Timer> timer = host.Runtime().AddComponent<Timer>(node, "Timer");
};

TEST_F(DelayedCalls, RunAfterTheirDelayOnFrameTime) {
    timer->Schedule("Ring", 2.0);
    timer->Schedule("Other", 0.5);
    // Nineteen frames end at 1.9, one short of Ring's time, while Other came due on the fifth.
    host.RunFor(1.9, 0.1);
    EXPECT_TRUE(timer->rings.empty());
    EXPECT_EQ(timer->others, std::vector<double>{0.5});
    host.Step(0.1);
    EXPECT_EQ(timer->rings, std::vector<double>{2.0});
    host.RunFor(5, 0.5);
    EXPECT_EQ(timer->rings.size(), 1u);  // once only
    EXPECT_EQ(host.Runtime().PendingInvokes(), 0u);
}

TEST_F(DelayedCalls, CancelDropsEveryPendingCallOfThatNameOnly) {
    timer->Schedule("Ring", 1.0);
    timer->Schedule("Ring", 1.5);
    timer->Schedule("Other", 1.0);
    // Leaves both Ring calls half a second old and still pending, so the cancel has two entries to
    // drop.
    host.Step(0.5);
    timer->Cancel("Ring");
    host.RunFor(2.0, 0.25);
    EXPECT_TRUE(timer->rings.empty());
    EXPECT_EQ(timer->others, std::vector<double>{1.0});
}

TEST_F(DelayedCalls, ScheduledAgainAfterCancelRunsOnTheNewTime) {
    timer->Schedule("Ring", 1.0);
    host.Step(0.5);
    timer->Cancel("Ring");
    // The new delay counts from 0.5, giving 1.5; a run at 1.0 would mean the cancelled call had
    // survived.
    timer->Schedule("Ring", 1.0);
    host.RunFor(2.0, 0.25);
    EXPECT_EQ(timer->rings, std::vector<double>{1.5});
}

TEST_F(DelayedCalls, CancelOnAnotherComponentLeavesThisOneAlone) {
    // Same node, same type and same operation name, so the two calls differ just in the component
    // that owns them.
    auto second = host.Runtime().AddComponent<Timer>(node, "Timer");
    timer->Schedule("Ring", 1.0);
    second->Schedule("Ring", 1.0);
    second->Cancel("Ring");
    host.RunFor(1.0, 0.5);
    EXPECT_EQ(timer->rings, std::vector<double>{1.0});
    EXPECT_TRUE(second->rings.empty());
}

TEST_F(DelayedCalls, CallOfADestroyedComponentIsDropped) {
    timer->Schedule("Ring", 1.0);
    host.Step(0.25);
    // The fixture's shared pointer keeps the timer object alive past its node, which is why its
    // records can still be read below.
    node.DestroyAtEndOfFrame();
    host.Step(0.25);  // removed at the end of this frame
    EXPECT_FALSE(host.Runtime().IsLive(*timer));
    EXPECT_EQ(host.Runtime().PendingInvokes(), 0u);
    host.RunFor(2.0, 0.25);
    EXPECT_TRUE(timer->rings.empty());
    EXPECT_EQ(host.Runtime().FindNode("Clock"), nullptr);
}

TEST_F(DelayedCalls, RunOnAHiddenNodeToo) {
    timer->Schedule("Ring", 0.5);
    node.Hide();
    host.RunFor(1.0, 0.25);
    EXPECT_EQ(timer->rings, std::vector<double>{0.5});
}

TEST_F(DelayedCalls, ZeroDelayRunsOnTheNextFrame) {
    timer->Schedule("Ring", 0);
    EXPECT_TRUE(timer->rings.empty());
    host.Step(0.1);
    EXPECT_EQ(timer->rings.size(), 1u);
}

TEST_F(DelayedCalls, AFailingCallIsLoggedAndTheLoopGoesOn) {
    timer->Schedule("Fail", 0.5);
    // An unknown name is accepted here and reported when the call falls due.
    timer->Schedule("Missing", 0.5);
    timer->Schedule("Ring", 0.5);
    // The result is a frame count, so two frames of 0.5 read as true.
    EXPECT_TRUE(host.RunFor(1.0, 0.5));
    EXPECT_EQ(timer->rings, std::vector<double>{0.5});
    EXPECT_EQ(host.Log().Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Timer on node \"Clock\": delayed call Fail failed: ring broke",
                  "Delayed call: Timer on node \"Clock\" has no operation Missing"}));
}

}  // namespace
}  // namespace store::desktop

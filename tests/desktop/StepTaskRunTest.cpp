/*
 * Checks how a component's coroutine tasks run under the desktop host's virtual clock. Stepper
 * records the clock at each resume, and the tests advance frames through the host, then compare
 * those marks with the frame times. The same host also supplies the running task count and the
 * log, which show how a task ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "desktop/runtime/DesktopHost.h"
#include "storelayer/platform/Services.h"

namespace store::desktop {
namespace {

double Seconds() {
    return static_cast<double>(store::Clock().UtcNowTicks() - VirtualClock::kStartTicks) /
           static_cast<double>(kTicksPerSecond);
}

class Stepper : public Component {
  public:
    void Begin() { StartTask(Steps()); }
    void BeginFailing() { StartTask(Failing()); }
    std::vector<double> marks;
    bool finished = false;

  private:
    StepTask Steps() {
        marks.push_back(Seconds());
        co_await Pause{0.5};
        marks.push_back(Seconds());
        co_await Pause{1.0};
        marks.push_back(Seconds());
        co_await Pause{0};
        marks.push_back(Seconds());
        finished = true;
    }
    StepTask Failing() {
        co_await Pause{0.25};
        throw std::runtime_error("step failed");
    }
};

class StepTasks : public ::testing::Test {
  protected:
    DesktopHost host;
    // Declaration order matters: the node comes from host and the component is added to that node,
    // so both must follow host.
    Node& node = host.Runtime().CreateNode("Worker");
    std::shared_ptr<Stepper> stepper = host.Runtime().AddComponent<Stepper>(node, "Stepper");
};

TEST_F(StepTasks, RunAtOnceThenAfterEachPauseOnTheVirtualClock) {
    host.Step(0.1);
    stepper->Begin();
    EXPECT_EQ(stepper->marks, std::vector<double>{0.1});  // up to the first pause at once
    EXPECT_EQ(host.Runtime().RunningTasks(), 1u);
    host.RunFor(0.4, 0.1);  // t = 0.5, 0.4 s after the pause began
    EXPECT_EQ(stepper->marks.size(), 1u);
    host.Step(0.1);
    EXPECT_EQ(stepper->marks, (std::vector<double>{0.1, 0.6}));
    // The second pause began at 0.6, so it is due at 1.6; this run stops at 1.5.
    host.RunFor(0.9, 0.1);
    EXPECT_EQ(stepper->marks.size(), 2u);
    host.Step(0.1);
    ASSERT_EQ(stepper->marks.size(), 3u);
    EXPECT_DOUBLE_EQ(stepper->marks[2] - stepper->marks[1], 1.0);
    host.Step(0.1);  // Pause{0}: the next frame
    EXPECT_TRUE(stepper->finished);
    EXPECT_EQ(host.Runtime().RunningTasks(), 0u);
}

TEST_F(StepTasks, PausesCountFrameTimeWhateverTheFrameLength) {
    stepper->Begin();
    host.RunFor(0.6, 0.3);  // 0.3 is short of 0.5; 0.6 passes it
    EXPECT_EQ(stepper->marks, (std::vector<double>{0.0, 0.6}));
}

TEST_F(StepTasks, DroppedWhenTheComponentIsDestroyed) {
    stepper->Begin();
    node.DestroyAtEndOfFrame();
    host.Step(0.1);
    EXPECT_EQ(host.Runtime().RunningTasks(), 0u);
    // Three seconds outlast both timed pauses, so a surviving task would have added more marks.
    host.RunFor(3, 0.5);
    EXPECT_EQ(stepper->marks.size(), 1u);
}

TEST_F(StepTasks, AThrowingTaskIsLoggedAndEnds) {
    stepper->BeginFailing();
    stepper->Begin();
    // The failing task throws at 0.25; the other resumes at 0.5 and 1.5 and finishes a frame
    // later, at 1.75, unaffected by the exception.
    host.RunFor(2.0, 0.25);
    EXPECT_EQ(
        host.Log().Texts(LogLevel::Error),
        std::vector<std::string>{"Stepper on node \"Worker\": stepwise task failed: step failed"});
    EXPECT_TRUE(stepper->finished);
}

}  // namespace
}  // namespace store::desktop

/*
 * Steps coroutines by hand: each Resume runs the body to its next pause or its end, and
 * PauseSeconds gives the length of the pause reached.
 */
#include "storelayer/platform/StepTask.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace store {
namespace {

// The coroutine keeps out as a reference across its pauses, so the vector must outlive the task.
StepTask Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await Pause{0.5};
    out.push_back(2);
    co_await Pause{1.0};
    out.push_back(3);
}

TEST(StepTask, RunsBetweenPausesAndReportsEachPause) {
    std::vector<int> out;
    StepTask task = Steps(out);
    EXPECT_TRUE(out.empty());  // nothing runs before the first resume
    task.Resume();
    EXPECT_EQ(out, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(task.PauseSeconds(), 0.5);
    task.Resume();
    EXPECT_DOUBLE_EQ(task.PauseSeconds(), 1.0);
    EXPECT_FALSE(task.Done());
    task.Resume();
    EXPECT_TRUE(task.Done());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    task.Resume();  // a finished task stays finished
    EXPECT_EQ(out.size(), 3u);
}

StepTask Failing() {
    co_await Pause{0};
    throw std::runtime_error("task failed");
}

TEST(StepTask, ErrorReachesTheResumer) {
    StepTask task = Failing();
    task.Resume();
    // The first Resume stopped at the zero-length pause, so the throw comes out of this one.
    EXPECT_THROW(task.Resume(), std::runtime_error);
    EXPECT_TRUE(task.Done());
}

}  // namespace
}  // namespace store

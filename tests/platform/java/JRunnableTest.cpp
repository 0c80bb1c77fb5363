#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store {
namespace {

using desktop::JvmTest;

class JRunnableTest : public JvmTest {
  protected:
    JClassRef events_{"com.storelayer.test.Events"};
};

TEST_F(JRunnableTest, RunsOnceHoweverOftenJavaCallsRun) {
    int runs = 0;
    auto runnable = JRunnable::Make([&runs] { ++runs; });
    events_.CallStatic("runTimes", {runnable, std::int32_t{3}});
    EXPECT_EQ(runs, 1);
    runnable->RunOnce();
    EXPECT_EQ(runs, 1);
}

TEST_F(JRunnableTest, PassesAsARunnableToAnyReferenceParameter) {
    int runs = 0;
    auto runnable = JRunnable::Make([&runs] { ++runs; });
    const JObjectRef thread = JObjectRef::New("java.lang.Thread", {runnable, "runner"});
    {
        java::JavaWait wait;  // the join orders the runner's write before the read below
        thread.Call("start");
        thread.Call("join");
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(JRunnableTest, ItsCppExceptionReachesTheJavaCaller) {
    auto runnable = JRunnable::Make([] { throw std::logic_error("action failed"); });
    const JObjectRef thrown =
        JClassRef("com.storelayer.test.Thrower").CallStatic<JObjectRef>("callCatching", {runnable});
    ASSERT_FALSE(thrown.IsNone());
    EXPECT_EQ(thrown.Call<std::optional<std::string>>("getMessage"), "action failed");
}

}  // namespace
}  // namespace store

/*
 * Checks how work posted to the Android UI thread fails. An exception from the action itself is
 * logged on that thread under the caller's prefix, while a failure to post is thrown to the caller
 * and leaves the action unrun.
 */
#include "storelayer/javabridge/UiThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AndroidTestFixture.h"
#include "tests/support/Journal.h"

namespace store::testing {
namespace {

using UiThreadTest = AndroidTest;

// Whatever an action throws on the UI thread stays there as one error line with the caller's
// prefix: nothing escapes the runnable, and the UI thread goes on.
TEST_F(UiThreadTest, AFailureOfAnyKindIsLoggedWithThePrefixAndGoesNoFurther) {
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string line;
    };
    // One case for each route to a message: a standard exception's text, a thrown value that has
    // none, and a Java exception raised through JNI.
    const Case cases[] = {
        {"C++ exception", [] { throw std::runtime_error("broke"); }, "Probe.Run: broke"},
        {"not an exception class", [] { throw 42; }, "Probe.Run: unknown error"},
        {"Java exception",
         [] { JClassRef("java.lang.Integer").CallStatic<std::int32_t>("parseInt", {"x"}); },
         "Probe.Run: For input string: \"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.Log().Clear();
        Journal ran;
        PostToUiThread(activity_, "Probe.Run: ", c.action);
        // Posted after the failing action, this runs only if the UI thread survived it, and
        // records which thread it ran on.
        PostToUiThread(activity_, "Probe.Next: ", [&ran] { ran.Add(JavaThreadName()); });
        desktop::AndroidDevice::WaitUiIdle();
        EXPECT_EQ(Errors(), std::vector<std::string>{c.line});
        EXPECT_EQ(ran.Entries(), std::vector<std::string>{"android-ui"});
        EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
    }
}

TEST_F(UiThreadTest, AFailureToPostReachesTheCallerAndPostsNothing) {
    bool ran = false;
    // A null activity gives a JavaError, whereas a refusal raised by Java below gives a
    // JavaException.
    EXPECT_THROW(PostToUiThread(JObjectRef(), "Probe: ", [&ran] { ran = true; }), JavaError);
    desktop::AndroidDevice::FailNextRunOnUiThread("refused for the test");
    EXPECT_THROW(PostToUiThread(activity_, "Probe: ", [&ran] { ran = true; }), JavaException);
    // Gives a wrongly posted action time to run before the flag is read.
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(AllLines().empty());
}

}  // namespace
}  // namespace store::testing

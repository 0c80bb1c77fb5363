#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <string>
#include <thread>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

// Made before the JVM exists and destroyed after the exit handler has run: releasing it then
// must be a no-op, not a call into a JVM that is going away.
JObjectRef heldUntilExit;

class JavaLifetimeTest : public JvmTest {};

TEST_F(JavaLifetimeTest, HandlesStillHeldAtProcessExitAreReleasedSafely) {
    // This test program's exit status checks the release: a crash at exit fails the test.
    heldUntilExit = JObjectRef::New("java.util.ArrayList");
    static JObjectRef madeAfterStart = JObjectRef::New("java.lang.StringBuilder", {"kept"});
    static JClassRef classAfterStart("java.util.HashMap");
    EXPECT_EQ(heldUntilExit.Call<std::int32_t>("size"), 0);
    EXPECT_EQ(madeAfterStart.Call<std::optional<std::string>>("toString"), "kept");
    EXPECT_FALSE(classAfterStart.IsNone());
}

TEST_F(JavaLifetimeTest, AfterShutdownCallsFailAndReleasingIsHarmless) {
    JavaVM* vm = desktop::EmbeddedJvm::Start();
    JObjectRef loader =
        JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    JObjectRef list = JObjectRef::New("java.util.ArrayList");

    java::Shutdown();
    EXPECT_FALSE(java::Available());
    try {
        JClassRef cls("java.lang.Object");
        ADD_FAILURE() << "a class was found without a Java environment";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(), "no Java environment");
    }
    EXPECT_THROW(java::Env(), JavaError);
    list.Reset();  // left to the JVM: nothing to call it with

    java::Initialize(vm, loader.Get());
    EXPECT_TRUE(java::Available());
    EXPECT_EQ(JObjectRef::New("java.util.ArrayList").Call<std::int32_t>("size"), 0);
}

TEST_F(JavaLifetimeTest, AThreadTheBridgeAttachedDetachesWhenItEndsAfterShutdown) {
    JavaVM* vm = desktop::EmbeddedJvm::Start();
    JObjectRef loader =
        JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    std::promise<void> attached;
    std::promise<void> shutDown;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), "bridge-late");
        java::Env();
        attached.set_value();
        shutDown.get_future().wait();
    });
    attached.get_future().wait();
    EXPECT_TRUE(
        JClassRef("com.storelayer.test.Events").CallStatic<bool>("threadAlive", {"bridge-late"}));
    java::Shutdown();
    shutDown.set_value();
    worker.join();

    java::Initialize(vm, loader.Get());
    EXPECT_FALSE(
        JClassRef("com.storelayer.test.Events").CallStatic<bool>("threadAlive", {"bridge-late"}));
}

}  // namespace
}  // namespace store

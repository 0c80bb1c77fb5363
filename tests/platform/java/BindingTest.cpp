#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/JniRuntime.h"

namespace store {
namespace {

using desktop::JvmTest;

// Binding the bridge: what a failure reports and what it leaves behind.
class BindingTest : public JvmTest {
  protected:
    static JObjectRef SystemLoader() {
        return JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    }
    // A loader that sees the platform's classes but not the app's jars, the bridge's among them:
    // no URLs, and the boot loader as its parent.
    static JObjectRef PlatformLoader() {
        const JObjectRef noUrls =
            JClassRef("java.lang.reflect.Array")
                .CallStatic<JObjectRef>("newInstance", {JClassRef("java.net.URL"), 0});
        return JObjectRef::New("java.net.URLClassLoader", {noUrls, JObjectRef{}});
    }
    std::int32_t JvmGlobals() const { return jvmCounts_.CallStatic<std::int32_t>("globalRefs"); }

    static std::string FailedBinding(JavaVM* vm, jobject loader) {
        try {
            java::Initialize(vm, loader);
        } catch (const JavaError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the bridge bound with a loader that cannot see it";
        return "";
    }

    JavaVM* vm_ = desktop::EmbeddedJvm::Start();
    JClassRef jvmCounts_{"com.storelayer.test.JniCounts"};
};

TEST_F(BindingTest, AFailureNamesTheJavaErrorTheClassLoaderAndTheClassPath) {
    const JObjectRef system = SystemLoader();
    const JObjectRef platform = PlatformLoader();
    const auto expectReadable = [](const std::string& message, const char* when) {
        const char* parts[] = {
            "cannot bind the Java bridge: java.lang.ClassNotFoundException: "
            "com.storelayer.bridge.NativeInvocationHandler",
            "; class loader java.net.URLClassLoader@",
            "; class path ",
            "storelayer-bridge.jar",
        };
        for (const char* part : parts) {
            EXPECT_NE(message.find(part), std::string::npos) << when << ": " << message;
        }
    };
    // While bound: the failure is described through the binding in place, which stays.
    expectReadable(FailedBinding(vm_, platform.Get()), "bound");
    EXPECT_TRUE(java::Available());
    EXPECT_TRUE(JClassRef("com.storelayer.test.Overloads")
                    .CallStatic<JObjectRef>("loader")
                    .IsSameObject(system));

    // A class path entry that does not exist, the usual cause, is pointed out.
    const JClassRef systemClass("java.lang.System");
    const auto classPath =
        systemClass.CallStatic<std::optional<std::string>>("getProperty", {"java.class.path"});
    ASSERT_TRUE(classPath);
    systemClass.CallStatic<JObjectRef>("setProperty",
                                       {"java.class.path", *classPath + ":gone/left-out.jar"});
    const std::string withMissing = FailedBinding(vm_, platform.Get());
    systemClass.CallStatic<JObjectRef>("setProperty", {"java.class.path", *classPath});
    EXPECT_NE(withMissing.find(":gone/left-out.jar (missing)"), std::string::npos) << withMissing;
    EXPECT_EQ(withMissing.find("storelayer-bridge.jar (missing)"), std::string::npos)
        << withMissing;

    // The first binding of a process has no bridge to describe its failure with.
    java::Shutdown();
    const std::string unbound = FailedBinding(vm_, platform.Get());
    EXPECT_FALSE(java::Available());
    java::Initialize(vm_, system.Get());
    expectReadable(unbound, "unbound");
}

TEST_F(BindingTest, ABindingThatFailsPartWayLeaksNoReferences) {
    // Each attempt takes the loader and the platform classes of the id table before it fails
    // on the bridge's own classes.
    const JObjectRef platform = PlatformLoader();
    FailedBinding(vm_, platform.Get());  // the JVM's first-time work for the failure
    const std::size_t before = java::CurrentLiveCounts().globalRefs;
    const std::int32_t jvmBefore = JvmGlobals();
    for (int i = 0; i < 5; ++i) FailedBinding(vm_, platform.Get());
    EXPECT_EQ(java::CurrentLiveCounts().globalRefs, before);
    EXPECT_EQ(JvmGlobals(), jvmBefore);
}

TEST_F(BindingTest, WithoutALoaderTheDesktopUsesTheSystemLoaderAndAndroidRefuses) {
    const JObjectRef system = SystemLoader();
    // Android's rule, checked here: an error that says what to do, and the binding stays.
    try {
        java::detail::Bind(vm_, nullptr, true);
        ADD_FAILURE() << "bound without a loader under Android's rule";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(),
                     "cannot bind the Java bridge without the application's class loader: on "
                     "Android the system class loader does not see the app's classes. Call "
                     "store::java::OnLoad from JNI_OnLoad, or pass the class loader of one of "
                     "the app's classes");
    }
    EXPECT_TRUE(java::Available());
#ifndef __ANDROID__
    java::Initialize(vm_, nullptr);
    EXPECT_TRUE(JClassRef("com.storelayer.test.Overloads")
                    .CallStatic<JObjectRef>("loader")
                    .IsSameObject(system));
#endif
}

}  // namespace
}  // namespace store

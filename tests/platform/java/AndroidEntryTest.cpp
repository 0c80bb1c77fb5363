#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

// The Android entry, driven as Android drives it: a class of the app's own class loader loads
// the app's native library, whose JNI_OnLoad calls store::java::OnLoad. Here that loader is a
// fresh one over the test class path that the system loader knows nothing of.
class AndroidEntryTest : public JvmTest {
  protected:
    void TearDown() override {
        java::Initialize(desktop::EmbeddedJvm::Start(), system_.Get());  // as the harness binds
        JvmTest::TearDown();
    }

    // A copy of the library of its own: a JVM lets one class loader load a given file.
    static std::string FreshLibrary() {
        static int copies = 0;
        const auto path = std::filesystem::temp_directory_path() /
                          ("storelayer-onload-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++copies) + ".so");
        std::filesystem::copy_file(STORE_ONLOAD_LIBRARY, path,
                                   std::filesystem::copy_options::overwrite_existing);
        // When JNI_OnLoad fails, HotSpot 17 unloads the library and then logs its name from
        // memory dlclose has freed (AddressSanitizer reports it). A reference of our own keeps
        // the library, and its name, loaded; the JVM's own load shares it.
        EXPECT_NE(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr) << ::dlerror();
        return path.string();
    }

    // Loads the library from a class of `loader`; what System.load threw, if anything.
    std::optional<JavaException> LoadLibraryFrom(const JObjectRef& loader) {
        const std::string path = FreshLibrary();
        std::optional<JavaException> thrown;
        try {
            isolated_.CallStatic("loadLibrary", {loader, path});
        } catch (const JavaException& error) {
            thrown = error;
        }
        std::filesystem::remove(path);  // the JVM keeps it mapped
        return thrown;
    }

    static JObjectRef LoaderOfOverloads() {
        return JClassRef("com.storelayer.test.Overloads").CallStatic<JObjectRef>("loader");
    }

    JObjectRef system_ =
        JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    JClassRef isolated_{"com.storelayer.test.Isolated"};
};

TEST_F(AndroidEntryTest, OnLoadBindsWithTheLoaderOfTheAppThatLoadedTheLibrary) {
    const JObjectRef app = isolated_.CallStatic<JObjectRef>("loader", {""});
    ASSERT_FALSE(LoaderOfOverloads().IsSameObject(app));

    const auto thrown = LoadLibraryFrom(app);
    ASSERT_FALSE(thrown) << thrown->JavaClass() << ": " << thrown->what();

    // Classes come from the app's loader now, on this thread and on native threads.
    EXPECT_TRUE(LoaderOfOverloads().IsSameObject(app));
    bool sameOnNativeThread = false;
    std::thread([&] { sameOnNativeThread = LoaderOfOverloads().IsSameObject(app); }).join();
    EXPECT_TRUE(sameOnNativeThread);
    // So do the bridge's own classes: a runnable is the app's NativeRunnable, and runs.
    int runs = 0;
    auto runnable = JRunnable::Make([&runs] { ++runs; });
    EXPECT_TRUE(runnable->JavaObject()
                    .Call<JObjectRef>("getClass")
                    .Call<JObjectRef>("getClassLoader")
                    .IsSameObject(app));
    JClassRef("com.storelayer.test.Events").CallStatic("runTimes", {runnable, 2});
    EXPECT_EQ(runs, 1);
}

TEST_F(AndroidEntryTest, OnLoadWithoutTheBridgeJarFailsTheLoadWithAReadableError) {
    const JObjectRef app = isolated_.CallStatic<JObjectRef>("loader", {"storelayer-bridge.jar"});
    const auto thrown = LoadLibraryFrom(app);
    ASSERT_TRUE(thrown) << "the library loaded without the bridge's classes";
    EXPECT_EQ(thrown->JavaClass(), "java.lang.UnsatisfiedLinkError");
    EXPECT_EQ(thrown->JavaMessage(),
              "store::java::OnLoad: the bridge's class com.storelayer.bridge.NativeRunnable is "
              "not visible from JNI_OnLoad (java.lang.NoClassDefFoundError: "
              "com/storelayer/bridge/NativeRunnable): is the bridge jar in the app, and kept by "
              "the shrinker?");
    // The binding in place stays.
    EXPECT_TRUE(LoaderOfOverloads().IsSameObject(system_));
}

TEST_F(AndroidEntryTest, OutsideJniOnLoadItBindsWithTheLoaderFindClassSees) {
    // On a thread with no Java caller FindClass uses the system loader, which here holds the
    // bridge jar: OnLoad still binds, with that loader.
    EXPECT_EQ(java::OnLoad(desktop::EmbeddedJvm::Start()), JNI_VERSION_1_6);
    EXPECT_TRUE(LoaderOfOverloads().IsSameObject(system_));
}

}  // namespace
}  // namespace store

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/android/AndroidDevice.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/runtime/DesktopHost.h"
#include "storelayer/javabridge/AndroidNativeTools.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {

// The process's JVM (with -Xcheck:jni), a fresh desktop host and a fresh activity, made the
// player's current one, per test; the stand-in device is reset around every test.
class AndroidTest : public desktop::JvmTest {
  protected:
    static desktop::HostOptions Options() {
        desktop::HostOptions options;
        options.screenHeight = 1920;
        return options;
    }

    void SetUp() override {
        desktop::JvmTest::SetUp();
        AndroidNativeTools::SetHostPlayerClass({});
        desktop::AndroidDevice::Reset();
        activity_ = desktop::AndroidDevice::StartActivity();
    }

    void TearDown() override {
        activity_.Reset();
        desktop::AndroidDevice::Reset();
        AndroidNativeTools::SetHostPlayerClass({});
        desktop::JvmTest::TearDown();
    }

    std::vector<std::string> Errors() { return host_.Log().Texts(LogLevel::Error); }
    std::vector<std::string> AllLines() { return host_.Log().Texts(); }

    // The failure message the bridge gives for opening a class that does not exist.
    static std::string MissingClassMessage(std::string_view className) {
        try {
            JClassRef missing{className};
        } catch (const std::exception& error) {
            return error.what();
        }
        ADD_FAILURE() << className << " was found";
        return {};
    }

    // Name of the calling thread as Java sees it.
    static std::string JavaThreadName() {
        const JObjectRef thread =
            JClassRef("java.lang.Thread").CallStatic<JObjectRef>("currentThread");
        return thread.Call<std::optional<std::string>>("getName").value_or("");
    }

    static JClassRef Recorder() { return JClassRef("com.storelayer.desktop.AndroidRecorder"); }
    static JClassRef Device() { return JClassRef("com.storelayer.desktop.AndroidDevice"); }

    desktop::DesktopHost host_{Options()};
    JObjectRef activity_;
};

// Unbinds the bridge from the JVM while it lives, so that every Java call fails with "no Java
// environment" as in a process without Java; binds it again afterwards with the same JVM and
// application class loader.
class JavaUnbound {
  public:
    JavaUnbound()
        : vm_(desktop::StartTestJvm()),
          loader_(
              JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader")) {
        java::Shutdown();
    }
    ~JavaUnbound() { java::Initialize(vm_, loader_.Get()); }
    JavaUnbound(const JavaUnbound&) = delete;
    JavaUnbound& operator=(const JavaUnbound&) = delete;

  private:
    JavaVM* vm_;
    JObjectRef loader_;
};

}  // namespace store::testing

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/runtime/DesktopHost.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/Gate.h"
#include "tests/support/Journal.h"

namespace store::testing {

// Holds the Android UI thread inside a posted action until released, so that a test can act between
// a load request and the run of its action.
class UiThreadBlock {
  public:
    explicit UiThreadBlock(const JObjectRef& activity) {
        // The runnable shares the gate: it still reads it after the block has released it.
        const JArgs args{JRunnable::Make([gate = gate_] { gate->EnterAndWait(); })};
        activity.Call<void>("runOnUiThread", args);
        gate_->AwaitEntered();
    }
    ~UiThreadBlock() { Release(); }
    UiThreadBlock(const UiThreadBlock&) = delete;
    UiThreadBlock& operator=(const UiThreadBlock&) = delete;

    void Release() { gate_->Release(); }

  private:
    const std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// A fresh desktop host (a phone: mobile platform, 1080 x 2340), a fresh simulated store and a
// started activity per test; CreateManager registers an SDK manager holding that activity.
class AdUnitTest : public desktop::JvmTest {
  protected:
    void SetUp() override {
        desktop::JvmTest::SetUp();
        host_ = std::make_unique<desktop::DesktopHost>();
        desktop::StoreSimulator::Reset();
        Device().CallStatic("reset");
        activity_ = Device().CallStatic<JObjectRef>("startActivity");
    }

    void TearDown() override {
        if (activity_) Device().CallStatic("waitIdle");
        manager_.reset();
        host_.reset();
        activity_.Reset();
        Device().CallStatic("reset");
        desktop::StoreSimulator::Reset();
        desktop::JvmTest::TearDown();
    }

    // The registered manager, created on a node of the host's runtime. It takes the current
    // activity, which is the one this test started.
    VivoSDKManager& CreateManager() {
        auto& node = host_->Runtime().CreateNode("VivoSDK");
        manager_ = host_->Runtime().AddComponent<VivoSDKManager>(node, "VivoSDKManager");
        return *manager_;
    }

    // Waits until the UI thread has run everything posted so far.
    void AwaitUi() { Device().CallStatic("waitIdle"); }

    // Lets the simulated store deliver everything due within `millis` of virtual time.
    void DeliverFor(std::int64_t millis) {
        AwaitUi();
        desktop::StoreSimulator::AdvanceTo(desktop::StoreSimulator::Now() + millis);
        AwaitUi();
    }

    // The calls the simulated store received on bridge class `className` (simple name).
    static std::vector<desktop::SdkCall> CallsOn(std::string_view className) {
        std::vector<desktop::SdkCall> found;
        for (auto& call : desktop::StoreSimulator::Calls()) {
            if (call.className == "com.my.vivos.sdk.bridge." + std::string(className)) {
                found.push_back(std::move(call));
            }
        }
        return found;
    }
    static std::vector<std::string> Methods(const std::vector<desktop::SdkCall>& calls) {
        std::vector<std::string> methods;
        for (const auto& call : calls) methods.push_back(call.method);
        return methods;
    }

    std::vector<std::string> Lines(LogLevel level) { return host_->Log().Texts(level); }

    static JClassRef Device() { return JClassRef("com.storelayer.desktop.AndroidDevice"); }

    std::unique_ptr<desktop::DesktopHost> host_;
    std::shared_ptr<VivoSDKManager> manager_;
    JObjectRef activity_;
};

}  // namespace store::testing

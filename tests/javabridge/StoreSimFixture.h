#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AndroidTestFixture.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/java/Java.h"
#include "tests/support/Journal.h"

namespace store::testing {

// What handlers heard, from whichever thread they ran on.
template <class T>
using Heard = JournalOf<T>;
using HeardLog = Journal;

// Name of the calling thread as Java sees it.
inline std::string CurrentJavaThread() {
    const JObjectRef thread = JClassRef("java.lang.Thread").CallStatic<JObjectRef>("currentThread");
    return thread.Call<std::optional<std::string>>("getName").value_or("");
}

using Sim = desktop::StoreSimulator;

// An Android test (JVM under -Xcheck:jni, fresh host and activity) with the simulated store reset
// to its defaults around every test.
class StoreSimTest : public AndroidTest {
  protected:
    void SetUp() override {
        AndroidTest::SetUp();
        Sim::Reset();
    }

    void TearDown() override {
        // Drops what the store still owes, so Java lets go of the listeners made for it.
        Sim::Reset();
        AndroidTest::TearDown();
    }

    static JClassRef Initializer() {
        return JClassRef("com.my.vivos.sdk.bridge.VivoSDKInitializer");
    }

    // Handlers that fail throw back into the SDK; no test expects that unless it says so.
    static void ExpectNoListenerFailures() { EXPECT_TRUE(Sim::ListenerFailures().empty()); }
};

}  // namespace store::testing

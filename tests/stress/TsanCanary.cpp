// The suppression canaries: races in the project's own code, each run on a Java thread (a
// native callback, as the store's listeners are) against the main thread. Under
// ThreadSanitizer with the project's suppressions each must still be reported: what the
// suppressions let go is the JVM's own code, never ours. Run by CTest in the tsan build
// only, which expects the reports (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <cstring>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

// Written by two threads with nothing ordering them, on purpose.
int unguardedCount = 0;
char unguardedBuffer[256];
volatile std::size_t bufferSize = sizeof unguardedBuffer;  // keeps memset a libc call

__attribute__((noinline)) void CanaryRaceInOurCode() {
    unguardedCount = unguardedCount + 1;
}

// A libc call made by our code is still watched; only those HotSpot makes are not.
__attribute__((noinline)) void CanaryMemsetInOurCode() {
    std::memset(unguardedBuffer, 1, bufferSize);
}

__attribute__((noinline)) void CanaryStoreInOurCode() {
    unguardedBuffer[0] = 2;
}

class TsanCanary : public desktop::JvmTest {
  protected:
    // Runs `onJava` on a new Java thread while the main thread runs `onMain`.
    template <class OnJava, class OnMain>
    static void Race(OnJava onJava, OnMain onMain) {
        auto runnable = JRunnable::Make(onJava);
        JObjectRef thread = JObjectRef::New("java.lang.Thread", {runnable->JavaObject()});
        thread.Call<void>("start");
        onMain();
        thread.Call<void>("join");
    }
};

TEST_F(TsanCanary, APlainRace) {
    Race([] { CanaryRaceInOurCode(); }, [] { CanaryRaceInOurCode(); });
    EXPECT_GE(unguardedCount, 1);
}

TEST_F(TsanCanary, ARaceThroughALibcCall) {
    Race([] { CanaryStoreInOurCode(); }, [] { CanaryMemsetInOurCode(); });
    EXPECT_NE(unguardedBuffer[0], 0);
}

}  // namespace
}  // namespace store

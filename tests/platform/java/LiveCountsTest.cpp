/*
 * Checks the numbers CurrentLiveCounts reports against known amounts of work, with the JVM's own
 * totals as a second witness for global and weak references. Each test takes a baseline, creates
 * objects in an inner block, and compares the differences inside the block and after it. Whatever
 * is made once, on first use, has to exist before the baseline, or it would look like a leak.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;
using java::CurrentLiveCounts;
using java::LiveCounts;

// A proxy with one bound method that does nothing: the tests count its instances and send it no
// events.
class QuietListener : public JInterfaceProxy {
  public:
    QuietListener() : JInterfaceProxy("com.storelayer.test.Listener") {
        Bind("onFlag", &QuietListener::OnFlag);
    }
    void OnFlag(bool) {}
};

class LiveCountsTest : public JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        JvmGlobals();  // the diagnostics make their own references on first use
        JvmWeaks();
        // Peers that earlier tests of this process left to the collector go first.
        CollectUntil([] { return CurrentLiveCounts().javaPeers == 0; });
    }

    std::int32_t JvmGlobals() const { return jvm_.CallStatic<std::int32_t>("globalRefs"); }
    std::int32_t JvmWeaks() const { return jvm_.CallStatic<std::int32_t>("weakRefs"); }

    // Lets Java collect until `done` holds; bounded.
    template <class Done>
    void CollectUntil(Done done) {
        // Running out of time is not a failure here; the loop just ends, and the caller's own
        // expectations show what is still alive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            events_.CallStatic("collect");
        }
    }

    // Signed on purpose: a count falling from 3 to 2 gives -1, where subtracting the unsigned
    // sizes would wrap to a huge number.
    static std::int64_t Delta(std::size_t now, std::size_t before) {
        return static_cast<std::int64_t>(now) - static_cast<std::int64_t>(before);
    }

    // Built with the fixture, before SetUp runs, so the references these two hold are part of each
    // baseline and cancel out.
    JClassRef jvm_{"com.storelayer.test.JniCounts"};
    JClassRef events_{"com.storelayer.test.Events"};
};

TEST_F(LiveCountsTest, GlobalReferencesAreCountedAsTheJvmCountsThem) {
    const JClassRef listClass("java.util.ArrayList");  // its class record exists from here on
    const LiveCounts before = CurrentLiveCounts();
    const std::int32_t jvmBefore = JvmGlobals();
    {
        std::vector<JObjectRef> objects;
        std::vector<JClassRef> classes;
        for (int i = 0; i < 40; ++i) {
            objects.push_back(listClass.New());
            objects.push_back(objects.back());  // an independent copy: a reference of its own
            classes.push_back(listClass);
        }
        const LiveCounts during = CurrentLiveCounts();
        // Three references a round, the new object, its copy and the class copy, over 40 rounds: 3
        // * 40 = 120.
        EXPECT_EQ(Delta(during.globalRefs, before.globalRefs), 120);
        EXPECT_EQ(JvmGlobals() - jvmBefore, 120);
    }
    // No collection is needed first: the vectors' destructors released these references when the
    // block ended.
    EXPECT_EQ(CurrentLiveCounts().globalRefs, before.globalRefs);
    EXPECT_EQ(JvmGlobals(), jvmBefore);
}

TEST_F(LiveCountsTest, ProxiesAndRunnablesCountUntilJavaHasCollectedTheirObjects) {
    const auto makeBoth = [] {
        auto runnable = JRunnable::Make([] {});
        auto proxy = std::make_shared<QuietListener>();
        return std::make_pair(runnable->JavaObject(), proxy->JavaObject());
    };
    // The returned pair is dropped at once, so the wait below can bring the peers back to zero
    // before the baseline.
    makeBoth();  // warm-up: the classes they use get their records
    CollectUntil([] { return CurrentLiveCounts().javaPeers == 0; });

    const LiveCounts before = CurrentLiveCounts();
    const std::int32_t jvmWeaksBefore = JvmWeaks();
    {
        auto [runnable, proxy] = makeBoth();  // only Java holds the native sides now
        const LiveCounts during = CurrentLiveCounts();
        EXPECT_EQ(Delta(during.runnables, before.runnables), 1);
        EXPECT_EQ(Delta(during.proxies, before.proxies), 1);
        EXPECT_EQ(Delta(during.javaPeers, before.javaPeers), 2);
        EXPECT_EQ(Delta(during.weakGlobalRefs, before.weakGlobalRefs), 2);
        EXPECT_EQ(JvmWeaks() - jvmWeaksBefore, 2);
        // The two handles, and the proxy's interface class held by its dispatch table.
        EXPECT_EQ(Delta(during.globalRefs, before.globalRefs), 3);
    }
    const LiveCounts dropped = CurrentLiveCounts();
    EXPECT_EQ(Delta(dropped.runnables, before.runnables), 1) << "freed before Java collected it";
    EXPECT_EQ(Delta(dropped.proxies, before.proxies), 1) << "freed before Java collected it";

    // Waits for the whole snapshot to match; the separate checks below then name the count that
    // did not return.
    CollectUntil([&] { return CurrentLiveCounts() == before; });
    const LiveCounts after = CurrentLiveCounts();
    EXPECT_EQ(after.runnables, before.runnables);
    EXPECT_EQ(after.proxies, before.proxies);
    EXPECT_EQ(after.javaPeers, before.javaPeers);
    EXPECT_EQ(after.weakGlobalRefs, before.weakGlobalRefs);
    EXPECT_EQ(after.globalRefs, before.globalRefs);
    EXPECT_EQ(JvmWeaks(), jvmWeaksBefore);
}

}  // namespace
}  // namespace store

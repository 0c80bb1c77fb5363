#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/ThreadHandover.h"
#include "tests/support/Gate.h"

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

// A proxy whose destruction waits until the test lets it go. Freed on the cleaner thread, it
// holds the cleaner up, so that the release of a collected Java object can be made to come
// after something the test does next.
class CleanerBlock : public JInterfaceProxy {
  public:
    explicit CleanerBlock(std::shared_ptr<testing::Gate> gate)
        : JInterfaceProxy("com.storelayer.test.Listener"), gate_(std::move(gate)) {
        Bind("onFlag", &CleanerBlock::OnFlag);
    }
    ~CleanerBlock() override { gate_->EnterAndWait(); }
    void OnFlag(bool) {}

  private:
    std::shared_ptr<testing::Gate> gate_;
};

// Java may collect a runnable's Java object while the native side lives on and then get a new
// one; each Java object holds the runnable, whether the earlier one's cleaner comes before the
// new one is made or after.
TEST_F(JRunnableTest, AJavaObjectMadeAgainAfterACollectionHoldsTheRunnableToo) {
    const auto collect = [this](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            events_.CallStatic("collect");
        return done();
    };
    const auto peers = [] { return java::CurrentLiveCounts().javaPeers; };
    for (const bool cleanerLate : {false, true}) {
        SCOPED_TRACE(cleanerLate ? "the first one released after the second is made"
                                 : "the first one released before the second is made");
        collect([&] { return peers() == 0; });
        const std::size_t peersBefore = peers();

        const auto gate = std::make_shared<testing::Gate>();
        const std::unique_ptr<testing::Gate, void (*)(testing::Gate*)> openAtTheEnd(
            gate.get(), [](testing::Gate* g) { g->Release(); });  // also when an assert fails
        if (cleanerLate) {
            std::make_shared<CleanerBlock>(gate)->JavaObject();  // only Java holds it now
            ASSERT_TRUE(collect([&] { return gate->Entered(); }))
                << "the cleaner did not start on the blocking proxy";
        }

        int runs = 0;
        auto runnable = JRunnable::Make([&runs] { ++runs; });
        const std::weak_ptr<JRunnable> watched = runnable;
        const JObjectRef firstGone =
            JObjectRef::New("java.lang.ref.WeakReference", {runnable->JavaObject()});
        ASSERT_TRUE(collect([&] { return firstGone.Call<JObjectRef>("get").IsNone(); }));
        if (!cleanerLate) {
            ASSERT_TRUE(collect([&] { return peers() == peersBefore; }));
        }
        JObjectRef second = runnable->JavaObject();
        runnable.reset();
        gate->Release();
        // Only the second Java object is left holding a native side.
        ASSERT_TRUE(collect([&] { return peers() == peersBefore + 1; }));
        ASSERT_FALSE(watched.expired()) << "the Java object left holds no runnable";
        events_.CallStatic("runTimes", {second, std::int32_t{1}});
        EXPECT_EQ(runs, 1);

        second = JObjectRef();
        EXPECT_TRUE(collect([&] { return watched.expired(); }));
        EXPECT_TRUE(collect([&] { return peers() == peersBefore; }));
    }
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

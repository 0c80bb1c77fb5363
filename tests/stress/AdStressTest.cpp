// Many SDK threads fire ad events into live listeners while the main loop keeps requesting
// ads and re-runs InitSDK. The run proves what the frame-by-frame tests cannot: no reward is
// lost or granted twice, every reward reaches the main loop thread, every interstitial
// failure has exactly one native fallback, and when it is over the bridge holds no more than
// before it started.
//
// The size suits the test suite. STORE_STRESS_SCALE=<n> multiplies the frames (and with n > 1
// doubles the SDK threads); run the program directly for big sizes, e.g.
//   STORE_STRESS_SCALE=20 build/default/tests/stress/stress_tests

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "desktop/android/AndroidDevice.h"
#include "desktop/host/DesktopStack.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store {
namespace {

using desktop::DesktopStack;
using desktop::StoreSimulator;

constexpr std::string_view kRewardBusy =
    "TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载";

// The manager with a short throttle window (so that requests are accepted every few frames
// and refused in between), login mode (so that every InitSDK also runs login and real-name
// callbacks on the store's own thread) and the native fallback's slot.
constexpr std::string_view kScreen = R"({"screen": "Game", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager", "fields": {
        "FETCH_TIME_OUT": 40, "loginAndRealName": true,
        "trect": "Canvas/NativeSlot", "loadingTxt": "Canvas/Loading"}}]},
    {"name": "Canvas", "uiRoot": {"scale": 2.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 1600]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]})";

struct StressSize {
    int frames = 0;
    int sdkThreads = 0;
    int initEvery = 0;  // frames between two InitSDK runs
    int scale = 1;
};

StressSize SizeFromEnvironment() {
    long scale = 1;
    if (const char* text = std::getenv("STORE_STRESS_SCALE"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        scale = std::strtol(text, &end, 10);
        if (*end != '\0' || scale < 1 || scale > 10'000) {
            ADD_FAILURE() << "STORE_STRESS_SCALE must be a whole number from 1 to 10000, not '"
                          << text << "'";
            scale = 1;
        }
    }
    return {static_cast<int>(6000 * scale), scale > 1 ? 16 : 8, 20, static_cast<int>(scale)};
}

// Counts what the layer logs, from any thread: exact texts, the native fallback's "x:" lines
// and the threads they came from, and every warning or error in full.
class CountingLog final : public ILog {
  public:
    explicit CountingLog(std::thread::id mainThread) : mainThread_(mainThread) {}

    void Write(LogLevel level, std::string_view line) override {
        std::lock_guard lock(mutex_);
        ++counts_[std::string(line)];
        if (line.rfind("x:", 0) == 0) {
            ++fallbacks_;
            if (std::this_thread::get_id() != mainThread_) ++fallbacksOffMain_;
        }
        if (level != LogLevel::Info) problems_.emplace_back(line);
    }

    std::size_t Count(std::string_view text) const {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(std::string(text));
        return it == counts_.end() ? 0 : it->second;
    }
    std::size_t Fallbacks() const {
        std::lock_guard lock(mutex_);
        return fallbacks_;
    }
    std::size_t FallbacksOffMain() const {
        std::lock_guard lock(mutex_);
        return fallbacksOffMain_;
    }
    std::vector<std::string> Problems() const {
        std::lock_guard lock(mutex_);
        return problems_;
    }

  private:
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::size_t fallbacks_ = 0;
    std::size_t fallbacksOffMain_ = 0;
    std::vector<std::string> problems_;
};

// What one run saw, for the assertions and the report.
struct StressReport {
    int requests = 0;
    int accepted = 0;
    int initRuns = 0;
    int rewardLoads = 0;
    std::int64_t verifications = 0;
    std::int64_t granted = 0;
    std::int64_t grantedOffMain = 0;
    std::vector<std::string> rewardMismatches;  // "request i: granted g, verified v"
    std::int64_t interstitialFailures = 0;
    std::int64_t fallbacks = 0;
    std::int64_t fallbacksOffMain = 0;
    std::int64_t nativeLoads = 0;
    std::int64_t events = 0;
    std::vector<std::string> unshownReadies;  // "kind: r ready, s shown"
    int threadsUsed = 0;
    int mostAtOnce = 0;
    std::vector<std::string> listenerFailures;
    std::vector<std::string> uncaughtOnUi;
    std::vector<std::string> problems;
    bool quiet = false;
    double seconds = 0;
};

class AdStressTest : public desktop::JvmTest {
  protected:
    StressReport Run(const StressSize& size, std::uint32_t seed);

    // Collects until the bridge's figures have stopped changing for a few rounds.
    java::LiveCounts Settled() {
        java::LiveCounts now = Collect();
        for (int stable = 0, round = 0; stable < 3 && round < 200; ++round) {
            const java::LiveCounts next = Collect();
            stable = next == now ? stable + 1 : 0;
            now = next;
        }
        return now;
    }
    // Collects until the bridge's figures are back at `baseline` and returns them. The budget
    // grows with the run's size: a bigger run leaves more for the collector to find, and a
    // sanitizer build collects several times slower.
    java::LiveCounts SettledTo(const java::LiveCounts& baseline, int scale) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30) * scale;
        java::LiveCounts now = Collect();
        while (!(now == baseline) && std::chrono::steady_clock::now() < deadline) now = Collect();
        return now;
    }
    java::LiveCounts Collect() {
        system_.CallStatic<void>("gc");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return java::CurrentLiveCounts();
    }

    // Held for the whole test, so that it counts in every figure alike.
    JClassRef system_{"java.lang.System"};
};

StressReport AdStressTest::Run(const StressSize& size, std::uint32_t seed) {
    StressReport report;
    const auto started = std::chrono::steady_clock::now();
    CountingLog log(std::this_thread::get_id());
    auto stack = std::make_unique<DesktopStack>();
    {
        Services services = InstalledServices();
        services.log = &log;
        InstallServices(services);
    }
    JObjectRef driver =
        JObjectRef::New("com.storelayer.stress.StressDriver",
                        {std::int32_t{size.sdkThreads}, static_cast<std::int64_t>(seed)});
    JClassRef("com.storelayer.storesim.StoreSimulator").CallStatic<void>("driveAdsWith", {driver});

    stack->Runtime().ChangeScreenText(std::string(kScreen));
    stack->Step();
    VivoSDKManager& manager = VivoSDKManager::Instance();
    manager.InitSDK();
    ++report.initRuns;

    // One slot per request; the reward action counts its own grants and where they ran.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::atomic<int>> grants(static_cast<std::size_t>(size.frames));
    std::atomic<std::int64_t> grantedOffMain{0};
    std::vector<int> acceptedRequests;

    std::mt19937 random(seed);
    for (int frame = 0; frame < size.frames; ++frame) {
        const int request = report.requests++;
        const std::size_t busyBefore = log.Count(kRewardBusy);
        manager.ShowRewardVideo(Callback<>([&grants, &grantedOffMain, request, mainThread] {
            if (std::this_thread::get_id() != mainThread) ++grantedOffMain;
            ++grants[static_cast<std::size_t>(request)];
        }));
        if (log.Count(kRewardBusy) == busyBefore) acceptedRequests.push_back(request);

        manager.ShowBanner();
        if (random() % 3 == 0) manager.ShowInterstitial();
        if (random() % 40 == 0) manager.ShowSplash();
        if (frame % 10 == 0) manager.ShowInterstitialVideoAD();
        if (frame % size.initEvery == size.initEvery - 1) {
            manager.InitSDK();
            ++report.initRuns;
        }
        stack->Step();
    }

    // Let everything in flight end: events on the SDK threads, the fallbacks they hand to the
    // main loop, the native loads those start, the store's own login and real-name answers.
    std::int64_t last = -1;
    for (int round = 0; round < 200; ++round) {
        const bool quiet = driver.Call<bool>("awaitQuiet", {std::int64_t{10'000}});
        stack->RunFor(0.5);
        stack->AwaitUiIdle();
        const auto delivered = driver.Call<std::int64_t>("delivered");
        if (quiet && delivered == last && driver.Call<std::int32_t>("inFlight") == 0 &&
            stack->Host().MainThread().Pending() == 0) {
            report.quiet = true;
            break;
        }
        last = delivered;
    }

    report.accepted = static_cast<int>(acceptedRequests.size());
    report.rewardLoads = driver.Call<std::int32_t>("rewardLoadCount");
    // The k-th rewarded load is the k-th accepted request's: the UI thread runs loads in the
    // order the main loop asked for them.
    for (int k = 0; k < report.rewardLoads; ++k) {
        const int verified = driver.Call<std::int32_t>("rewardVerifications", {k});
        report.verifications += verified;
        if (k < report.accepted) {
            const int request = acceptedRequests[static_cast<std::size_t>(k)];
            const int granted = grants[static_cast<std::size_t>(request)].load();
            if (granted != verified) {
                report.rewardMismatches.push_back("request " + std::to_string(request) +
                                                  ": granted " + std::to_string(granted) +
                                                  ", verified " + std::to_string(verified));
            }
        }
    }
    for (const auto& granted : grants) report.granted += granted.load();
    report.grantedOffMain = grantedOffMain.load();

    report.interstitialFailures = driver.Call<std::int64_t>("count", {"interstitial", "failed"});
    report.fallbacks = static_cast<std::int64_t>(log.Fallbacks());
    report.fallbacksOffMain = static_cast<std::int64_t>(log.FallbacksOffMain());
    report.nativeLoads = driver.Call<std::int64_t>("loads", {"nativeTemplate"});
    report.events = driver.Call<std::int64_t>("delivered");
    for (const char* kind : {"splash", "banner", "interstitial", "interstitialVideo", "rewardVideo",
                             "nativeTemplate"}) {
        const auto ready = driver.Call<std::int64_t>("count", {kind, "ready"});
        const auto shown = driver.Call<std::int64_t>("shows", {kind});
        if (ready != shown) {
            report.unshownReadies.push_back(std::string(kind) + ": " + std::to_string(ready) +
                                            " ready, " + std::to_string(shown) + " shown");
        }
    }
    report.threadsUsed = driver.Call<std::int32_t>("threadsUsed");
    report.mostAtOnce = driver.Call<std::int32_t>("mostAtOnce");
    for (std::int32_t i = 0, n = driver.Call<std::int32_t>("failureCount"); i < n; ++i) {
        report.listenerFailures.push_back(
            driver.Call<std::optional<std::string>>("failure", {i}).value_or("null"));
    }
    report.uncaughtOnUi = desktop::AndroidDevice::UncaughtFailures();
    report.problems = log.Problems();
    for (const auto& line : stack->Log().Lines())
        if (line.level != LogLevel::Info) report.problems.push_back(line.text);

    // The SDK lets go of every listener, and the game ends.
    driver.Call<void>("dropAll");
    driver.Call<void>("shutdown");
    JClassRef("com.storelayer.storesim.StoreSimulator")
        .CallStatic<void>("driveAdsWith", {JObjectRef()});
    driver.Reset();
    stack.reset();
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

TEST_F(AdStressTest, RewardsFallbacksAndBridgeObjectsBalanceUnderConcurrentEvents) {
    const auto testStarted = std::chrono::steady_clock::now();
    const StressSize size = SizeFromEnvironment();

    // A short run first, so that every class and method the run uses is cached by the bridge
    // before the baseline is taken.
    const StressReport warmUp = Run({100, 4, 20, 1}, 1);
    ASSERT_TRUE(warmUp.quiet);
    const java::LiveCounts baseline = Settled();

    const StressReport r = Run(size, 20'240'601);
    const java::LiveCounts after = SettledTo(baseline, size.scale);

    std::cout
        << "stress: " << size.frames << " frames, " << size.sdkThreads << " SDK threads, "
        << r.initRuns << " InitSDK runs, " << r.events << " ad events in " << r.seconds << " s ("
        << r.threadsUsed << " threads delivered, at most " << r.mostAtOnce << " at once)\n"
        << "  rewarded: " << r.requests << " requests, " << r.accepted << " accepted, "
        << r.rewardLoads << " loads, " << r.verifications << " verifications, " << r.granted
        << " rewards granted (" << r.grantedOffMain << " off the main thread)\n"
        << "  interstitial failures " << r.interstitialFailures << ", native fallbacks "
        << r.fallbacks << " (" << r.fallbacksOffMain << " off the main thread), native loads "
        << r.nativeLoads << "\n"
        << "  bridge before: " << Describe(baseline) << "\n"
        << "  bridge after:  " << Describe(after) << "\n"
        << "  whole test: "
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - testStarted).count()
        << " s" << std::endl;

    EXPECT_TRUE(r.quiet) << "events were still in flight when the run ended";
    // Both sides of the throttle were exercised, and the events really ran concurrently.
    EXPECT_GT(r.accepted, 0);
    EXPECT_LT(r.accepted, r.requests);
    EXPECT_GT(r.initRuns, 2);
    EXPECT_GT(r.threadsUsed, 1);
    EXPECT_GT(r.verifications, 0);
    EXPECT_GT(r.interstitialFailures, 0);

    // Rewards: one per verification of an accepted request's load, all on the main thread.
    EXPECT_EQ(r.rewardLoads, r.accepted);
    EXPECT_EQ(r.granted, r.verifications);
    EXPECT_EQ(r.grantedOffMain, 0);
    EXPECT_TRUE(r.rewardMismatches.empty())
        << r.rewardMismatches.size() << " requests differ, first: " << r.rewardMismatches.front();

    // Every ad that became ready was asked to show once, also when InitSDK had replaced the
    // unit that loaded it meanwhile.
    EXPECT_TRUE(r.unshownReadies.empty()) << r.unshownReadies.front();

    // One native fallback per interstitial failure, on the main thread, each loading once.
    EXPECT_EQ(r.fallbacks, r.interstitialFailures);
    EXPECT_EQ(r.fallbacksOffMain, 0);
    EXPECT_EQ(r.nativeLoads, r.fallbacks);

    EXPECT_TRUE(r.listenerFailures.empty()) << r.listenerFailures.front();
    EXPECT_TRUE(r.uncaughtOnUi.empty()) << r.uncaughtOnUi.front();
    EXPECT_TRUE(r.problems.empty())
        << r.problems.size() << " warnings or errors, first: " << r.problems.front();

    // Nothing of the run is left: proxies, runnables, their Java peers, JNI references.
    EXPECT_TRUE(after == baseline)
        << "before: " << Describe(baseline) << "\nafter:  " << Describe(after);
}

}  // namespace
}  // namespace store

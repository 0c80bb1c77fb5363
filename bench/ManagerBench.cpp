// The manager's hot paths on the whole desktop stack (embedded JVM, activity, simulated store):
//   - heap allocations per accepted ShowRewardVideo and ShowBanner, on the main thread and on
//     all threads until the UI thread has run what the request posted;
//   - the manager's frame step: time and allocations;
//   - ad events per second from 8 SDK threads into one listener with four handlers while the
//     main thread subscribes and unsubscribes a fifth.
// Allocations are counted by the global operator new of bench/CountingAllocator.cpp, per
// thread and for the whole process; with STORE_ALLOC_TRACE set, each counted request's
// allocations print their backtraces (CountingAllocator.h). Run from the release preset:
//   cmake --preset release && cmake --build --preset release --target manager_bench
//   build/release/bench/manager_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/CountingAllocator.h"
#include "desktop/host/DesktopStack.h"
#include "desktop/jvm/EmbeddedJvm.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace {

using store::Callback;
using store::JClassRef;
using store::JObjectRef;
using store::VivoSDKManager;
using store::desktop::DesktopStack;

// The manager with a throttle window of 1 ms, so that a request every 2 ms is accepted.
constexpr std::string_view kScreen = R"({"screen": "Bench", "nodes": [
    {"name": "SDK", "components": [{"type": "VivoSDKManager", "fields": {
        "FETCH_TIME_OUT": 1, "trect": "Canvas/NativeSlot", "loadingTxt": "Canvas/Loading"}}]},
    {"name": "Canvas", "uiRoot": {"scale": 2.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 1600]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]})";

constexpr std::string_view kRewardBusy =
    "TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载";
constexpr std::string_view kBannerBusy =
    "TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载";

// A launched game: the manager created and the ad units made.
struct Game {
    Game() {
        stack.Runtime().ChangeScreenText(std::string(kScreen));
        stack.Step();
        VivoSDKManager::Instance().InitSDK();
        stack.Step();
    }
    VivoSDKManager& Manager() { return VivoSDKManager::Instance(); }
    // Past the throttle window, with what the store owes delivered every so often.
    void NextRequest(std::int64_t request) {
        stack.Host().Clock().Advance(2 * 10'000);
        if (request % 128 == 127) stack.Step();
    }
    DesktopStack stack;
};

// Accepted requests of one kind, per call: the allocations on this thread inside the call,
// and those on all threads from the call until the UI thread is idle again (what the request
// posted has run), less what waiting for an idle UI thread allocates by itself; with the most
// any one call made. The game's first request makes what later ones reuse (the listener
// class's binding table, the failure prefix, the post id's text, the handlers the manager
// gives that unit's loads); it runs before the count starts.
// `prepare` sets up the launched game before the first request.
template <class Request, class Prepare>
void MeasureRequests(benchmark::State& state, std::string_view busyLine, Request request,
                     Prepare prepare) {
    Game game;
    prepare(game.Manager());
    request(game.Manager());
    game.stack.AwaitUiIdle();
    // The wait's own cost, with nothing posted: the least of a few tries, since another
    // thread (the store's, the JVM's) may allocate meanwhile.
    std::uint64_t waitCost = UINT64_MAX;
    for (int i = 0; i < 16; ++i) {
        const std::uint64_t before = ProcessAllocations();
        game.stack.AwaitUiIdle();
        waitCost = std::min(waitCost, ProcessAllocations() - before);
    }
    std::uint64_t mainThread = 0;
    std::uint64_t mostMainThread = 0;
    std::uint64_t allThreads = 0;
    std::uint64_t mostAllThreads = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.NextRequest(calls);
        game.stack.AwaitUiIdle();
        state.ResumeTiming();
        TraceAllocations(true);
        const std::uint64_t processBefore = ProcessAllocations();
        const std::uint64_t before = ThreadAllocations();
        request(game.Manager());
        const std::uint64_t made = ThreadAllocations() - before;
        state.PauseTiming();
        game.stack.AwaitUiIdle();
        const std::uint64_t processMade = ProcessAllocations() - processBefore;
        TraceAllocations(false);
        state.ResumeTiming();
        const std::uint64_t madeAll = processMade > waitCost ? processMade - waitCost : 0;
        mainThread += made;
        mostMainThread = std::max(mostMainThread, made);
        allThreads += madeAll;
        mostAllThreads = std::max(mostAllThreads, madeAll);
        ++calls;
    }
    game.stack.AwaitUiIdle();
    if (game.stack.Log().Count(busyLine) != 0) state.SkipWithError("a request was refused");
    const auto perCall = [calls](std::uint64_t count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(calls));
    };
    state.counters["main allocs/request"] = perCall(mainThread);
    state.counters["main most"] = benchmark::Counter(static_cast<double>(mostMainThread));
    state.counters["all allocs/request"] = perCall(allThreads);
    state.counters["all most"] = benchmark::Counter(static_cast<double>(mostAllThreads));
    state.counters["wait allocs"] = benchmark::Counter(static_cast<double>(waitCost));
}

template <class Request>
void MeasureRequests(benchmark::State& state, std::string_view busyLine, Request request) {
    MeasureRequests(state, busyLine, request, [](VivoSDKManager&) {});
}

void BM_ShowRewardVideoAccepted(benchmark::State& state) {
    const Callback<> reward([] {});  // the game's reward action, made once by the game
    MeasureRequests(state, kRewardBusy,
                    [&reward](VivoSDKManager& manager) { manager.ShowRewardVideo(reward); });
}
BENCHMARK(BM_ShowRewardVideoAccepted);

void BM_ShowBannerAccepted(benchmark::State& state) {
    MeasureRequests(state, kBannerBusy, [](VivoSDKManager& manager) { manager.ShowBanner(); });
}
BENCHMARK(BM_ShowBannerAccepted);

// The same with a handler of the game's own on the banner's ready field, which each load then
// runs before the manager's own ready handler: the two go to the load's listener as one list.
void BM_ShowBannerAcceptedWithAGameReadyHandler(benchmark::State& state) {
    MeasureRequests(
        state, kBannerBusy, [](VivoSDKManager& manager) { manager.ShowBanner(); },
        [](VivoSDKManager& manager) {
            manager.AD_BannerAD->onAdReadyCallback = [](const JObjectRef&) {};
        });
}
BENCHMARK(BM_ShowBannerAcceptedWithAGameReadyHandler);

// The manager's frame step, as the frame loop calls it.
void BM_ManagerFrameStep(benchmark::State& state) {
    Game game;
    store::Component& manager = game.Manager();
    const std::uint64_t before = ThreadAllocations();
    for (auto _ : state) {
        manager.Tick();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(ThreadAllocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ManagerFrameStep);

// Handler invocations, one counter per thread on a line of its own: the count must not be
// the contended part.
struct alignas(64) Shard {
    std::atomic<std::uint64_t> count{0};
};
constexpr int kShards = 64;
Shard shards[kShards];
std::atomic<int> nextShard{0};

void CountInvocation() {
    thread_local const int shard = nextShard.fetch_add(1) % kShards;
    shards[shard].count.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Invocations() {
    std::uint64_t total = 0;
    for (const Shard& s : shards) total += s.count.load();
    return total;
}

constexpr std::int32_t kStormThreads = 8;
constexpr std::int32_t kEventsPerThread = 50'000;

// 8 SDK threads fire onAdClick into one rewarded-video listener with four handlers; the
// main thread meanwhile subscribes and unsubscribes a fifth, as a game subscribing while ads
// play would. Time: from the start of the storm to its last event.
void BM_AdEventsEightThreadsWhileSubscribing(benchmark::State& state) {
    auto listener = std::make_shared<store::UnifiedVivoRewardVideoAdListener>();
    for (int i = 0; i < 4; ++i)
        listener->onAdClickCallback += Callback<>([] { CountInvocation(); });
    const Callback<> fifth([] { CountInvocation(); });
    const JObjectRef javaListener = listener->JavaObject();
    const JClassRef storm("com.storelayer.bench.storm.AdEventStorm");
    const bool churn = state.range(0) != 0;

    std::uint64_t events = 0;
    std::uint64_t invocations = 0;
    std::uint64_t changes = 0;
    for (auto _ : state) {
        const std::uint64_t before = Invocations();
        const JObjectRef run =
            storm.CallStatic<JObjectRef>("start", {javaListener, kStormThreads, kEventsPerThread});
        if (churn) {
            do {
                for (int i = 0; i < 64; ++i) {
                    listener->onAdClickCallback += fifth;
                    listener->onAdClickCallback -= fifth;
                }
                changes += 128;
            } while (!run.Call<bool>("isDone"));
        }
        const auto nanos = run.Call<std::int64_t>("awaitNanos");
        state.SetIterationTime(static_cast<double>(nanos) * 1e-9);
        events += static_cast<std::uint64_t>(kStormThreads) * kEventsPerThread;
        invocations += Invocations() - before;
    }
    // Every event ran the four handlers, and the fifth at most once.
    if (invocations < 4 * events || invocations > 5 * events)
        state.SkipWithError("handler invocations do not match the events");
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    state.counters["handler runs/event"] =
        benchmark::Counter(static_cast<double>(invocations) / static_cast<double>(events));
    state.counters["changes/s"] =
        benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdEventsEightThreadsWhileSubscribing)
    ->ArgName("subscribing")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    store::desktop::JvmOptions options;
    options.classPath.emplace_back(STORE_MANAGER_BENCH_JAR);
    store::desktop::EmbeddedJvm::Start(options);
    benchmark::Initialize(&argc, argv);
    // The game's main loop runs on a native thread of its own, as on a phone: the thread that
    // created the JVM is special to HotSpot.
    std::thread([] { benchmark::RunSpecifiedBenchmarks(); }).join();
    benchmark::Shutdown();
    return 0;
}

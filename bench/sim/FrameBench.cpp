// One frame of the simulator's stack (runtime, layer, sample game, embedded JVM, simulated
// store) on a screen where nothing happens: a returning player on the main menu, no store event
// due. Time per frame, and heap allocations per frame on the main thread (counted by this
// program's own operator new, bench/CountingAllocator.cpp); a quiet frame should allocate
// nothing. Run from the release preset:
//   cmake --preset release && cmake --build --preset release --target sim_frame_bench
//   build/release/bench/sim_frame_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "desktop/game/GameDriver.h"
#include "desktop/game/GameScreens.h"
#include "desktop/host/DesktopStack.h"

namespace {

using store::desktop::DesktopStack;
using store::desktop::GameDriver;

void BM_QuietFrame(benchmark::State& state) {
    DesktopStack stack;
    stack.Host().Preferences().SetInt("IsAgreePrivacy", 1);
    GameDriver game(stack.Host());
    game.Launch();
    // The SDK start, the splash and its screen, then the main menu with nothing left to do.
    game.RunFor(15.0);
    if (game.CurrentScreen() != store::desktop::GameScreens::MainMenu) {
        state.SkipWithError("the game did not reach its main menu");
        return;
    }
    std::uint64_t frames = 0;
    const std::uint64_t before = ThreadAllocations();
    for (auto _ : state) {
        stack.Step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(ThreadAllocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_QuietFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// Cost of the bridge against hand-written JNI: by-name (the quick way and, with an object
// argument, the general way) and prepared instance calls against a call through a cached
// jmethodID, and an event through a listener proxy and through the generated typed listener
// class against a registered native.
//   cmake --preset release && cmake --build --preset release --target bridge_bench
//   build/release/bench/bridge_bench --benchmark_repetitions=10
//     --benchmark_enable_random_interleaving=true
// The last six lines printed are the ratios (bench/README.md).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "desktop/jvm/EmbeddedJvm.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/platform/java/Java.h"

namespace {

using store::JClassRef;
using store::JObjectRef;

constexpr std::int32_t kEventsPerRun = 1000;
std::int64_t received = 0;

void JNICALL NativeEvent(JNIEnv*, jclass, jint value) {
    received += value;
}

// Served by a java.lang.reflect.Proxy or, when `typed`, by the generated class of the
// interface with its typed native methods.
class CountingListener : public store::JInterfaceProxy {
  public:
    explicit CountingListener(bool typed)
        : JInterfaceProxy("com.storelayer.bench.EventSource$Listener") {
        if (typed) PreferTypedClass();
        Bind("onEvent", &CountingListener::OnEvent);
    }
    void OnEvent(std::int32_t value) { received += value; }
};

// A method of the benchmark's Adder, looked up once as hand-written JNI would.
jmethodID AdderMethod(const JObjectRef& adder, const char* name, const char* signature) {
    JNIEnv* env = store::java::Env();
    jclass cls = env->GetObjectClass(adder.Get());
    const jmethodID id = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    return id;
}

void BM_AddRawJni(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JNIEnv* env = store::java::Env();
    const jmethodID add = AdderMethod(adder, "add", "(II)I");
    std::int32_t a = 0;
    for (auto _ : state) {
        const jint sum = env->CallIntMethod(adder.Get(), add, a, 1);
        if (env->ExceptionCheck()) state.SkipWithError("exception");
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddRawJni);

// The same through the jvalue-array entry point, which the bridge uses.
void BM_AddRawJniArray(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JNIEnv* env = store::java::Env();
    const jmethodID add = AdderMethod(adder, "add", "(II)I");
    std::int32_t a = 0;
    for (auto _ : state) {
        jvalue args[2];
        args[0].i = a;
        args[1].i = 1;
        const jint sum = env->CallIntMethodA(adder.Get(), add, args);
        if (env->ExceptionCheck()) state.SkipWithError("exception");
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddRawJniArray);

void BM_AddByName(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    std::int32_t a = 0;
    for (auto _ : state) {
        const std::int32_t sum = adder.Call<std::int32_t>("add", {a, std::int32_t{1}});
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddByName);

void BM_AddPrepared(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    const store::PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add(
        "com.storelayer.bench.Adder", "add");
    std::int32_t a = 0;
    for (auto _ : state) {
        const std::int32_t sum = add(adder, a, 1);
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddPrepared);

// A by-name call with an object argument takes the general way every time (the argument's
// class is part of the choice), against the same call in raw JNI.
void BM_AddToRawJni(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    const JObjectRef tag = JObjectRef::New("java.lang.Object");
    JNIEnv* env = store::java::Env();
    const jmethodID addTo = AdderMethod(adder, "addTo", "(Ljava/lang/Object;I)I");
    std::int32_t a = 0;
    for (auto _ : state) {
        const jint sum = env->CallIntMethod(adder.Get(), addTo, tag.Get(), a);
        if (env->ExceptionCheck()) state.SkipWithError("exception");
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddToRawJni);

void BM_AddToByName(benchmark::State& state) {
    const JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    const JObjectRef tag = JObjectRef::New("java.lang.Object");
    std::int32_t a = 0;
    for (auto _ : state) {
        const std::int32_t sum = adder.Call<std::int32_t>("addTo", {tag, a});
        a = sum & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddToByName);

void BM_EventRegisteredNative(benchmark::State& state) {
    const JClassRef source("com.storelayer.bench.EventSource");
    for (auto _ : state) source.CallStatic("fireNative", {kEventsPerRun});
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}
BENCHMARK(BM_EventRegisteredNative);

void BM_EventThroughProxy(benchmark::State& state) {
    const JClassRef source("com.storelayer.bench.EventSource");
    auto listener = std::make_shared<CountingListener>(false);
    const JObjectRef javaListener = listener->JavaObject();
    for (auto _ : state) source.CallStatic("fire", {javaListener, kEventsPerRun});
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}
BENCHMARK(BM_EventThroughProxy);

void BM_EventThroughTypedListener(benchmark::State& state) {
    const JClassRef source("com.storelayer.bench.EventSource");
    auto listener = std::make_shared<CountingListener>(true);
    const JObjectRef javaListener = listener->JavaObject();
    if (javaListener.ClassName() != "com.storelayer.bridge.TypedEventSource_Listener") {
        state.SkipWithError("the generated listener class is missing");
        return;
    }
    for (auto _ : state) source.CallStatic("fire", {javaListener, kEventsPerRun});
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}
BENCHMARK(BM_EventThroughTypedListener);

// A store listener of the layer as the SDK's threads reach it: the generated class, the event
// field and one subscribed handler.
void BM_StoreListenerEvent(benchmark::State& state) {
    const JClassRef source("com.storelayer.bench.RewardEvents");
    auto listener = std::make_shared<store::UnifiedVivoRewardVideoAdListener>();
    listener->onAdClickCallback += store::Callback<>([] { ++received; });
    const JObjectRef javaListener = listener->JavaObject();
    if (javaListener.ClassName() != "com.storelayer.bridge.TypedUnifiedVivoRewardVideoAdListener") {
        state.SkipWithError("the generated listener class is missing");
        return;
    }
    for (auto _ : state) source.CallStatic("click", {javaListener, kEventsPerRun});
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}
BENCHMARK(BM_StoreListenerEvent);

// Prints the ratios after the usual table: time per call (or per event) of the bridge
// over the hand-written path, from the fastest of the repetitions
// (--benchmark_repetitions=N).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            double time = run.GetAdjustedRealTime();
            if (run.counters.count("items_per_second") != 0) time /= kEventsPerRun;
            // The fastest repetition: the least disturbed by other load on the machine.
            auto [it, inserted] = times_.emplace(run.run_name.function_name, time);
            if (!inserted && time < it->second) it->second = time;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("by-name call / raw JNI call", "BM_AddByName", "BM_AddRawJni");
        Ratio("by-name call, general way / raw JNI call", "BM_AddToByName", "BM_AddToRawJni");
        Ratio("prepared call / raw JNI call", "BM_AddPrepared", "BM_AddRawJni");
        Ratio("proxy event / registered native", "BM_EventThroughProxy",
              "BM_EventRegisteredNative");
        Ratio("typed listener event / registered native", "BM_EventThroughTypedListener",
              "BM_EventRegisteredNative");
        Ratio("store listener event / registered native", "BM_StoreListenerEvent",
              "BM_EventRegisteredNative");
    }

  private:
    void Ratio(const char* what, const char* over, const char* under) {
        if (times_.count(over) == 0 || times_.count(under) == 0) return;
        std::printf("%-42s %6.2fx  (%.1f ns vs %.1f ns)\n", what, times_[over] / times_[under],
                    times_[over], times_[under]);
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    store::desktop::JvmOptions options;
    options.classPath.emplace_back(STORE_BENCH_JAR);
    options.classPath.emplace_back(STORE_BENCH_TYPED_JAR);
    store::desktop::EmbeddedJvm::Start(options);
    {
        JNIEnv* env = store::java::Env();
        const JClassRef source("com.storelayer.bench.EventSource");
        const JNINativeMethod natives[] = {{const_cast<char*>("nativeEvent"),
                                            const_cast<char*>("(I)V"),
                                            reinterpret_cast<void*>(&NativeEvent)}};
        if (env->RegisterNatives(source.Get(), natives, 1) != JNI_OK) return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Measured on a native thread of its own, as the layer's calls run: the thread that
    // created the JVM is special to HotSpot.
    std::thread([] {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }).join();
    benchmark::Shutdown();
    return 0;
}

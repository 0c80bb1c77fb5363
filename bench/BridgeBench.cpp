// Cost of the bridge against hand-written JNI: by-name calls (one call, with an object argument,
// and rotating over 1 to 32 call shapes) and prepared instance calls against calls through
// cached jmethodIDs, and an event through a listener proxy and through the generated typed
// listener class against a registered native.
//   cmake --preset release && cmake --build --preset release --target bridge_bench
//   build/release/bench/bridge_bench [--pairs=1500] [--rounds=5] [--change-every=US]
//       [--ratios=TEXT] [Google Benchmark's options]
// Google Benchmark's table gives each path's time; the ratios come after it, each the median
// over short alternating blocks of its two sides (A B B A), with their spread
// (bench/README.md). --pairs=0 leaves the ratios out; --ratios=TEXT keeps only the lines
// holding TEXT. Last, the events a second one store
// listener delivers from 1, 2, 4 and 8 SDK threads while its handlers change, a subscribe and
// an unsubscribe every 10 us and then every 1000 us (--change-every=US: that pace only);
// --rounds=0 leaves that out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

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

// Handler runs on this thread: each SDK thread of the thread-scaling figures counts its own, so
// that the handlers share no word between threads and the figure is the dispatch's alone.
thread_local std::uint64_t handlerRuns = 0;

// The thread-scaling control: a registered native doing what the four handlers do.
void JNICALL NativeCounted(JNIEnv*, jclass) {
    handlerRuns += 4;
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

// A method of the object's class, looked up once as hand-written JNI would.
jmethodID MethodOf(const JObjectRef& object, const char* name, const char* signature) {
    JNIEnv* env = store::java::Env();
    jclass cls = env->GetObjectClass(object.Get());
    const jmethodID id = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    return id;
}

// Each workload makes what it needs once and then runs `Run(n)`: n operations (calls, or Java
// loops of kEventsPerRun events). Google Benchmark and the paired ratios run the same code.

// Raw JNI through the jvalue-array entry point the bridge calls, with a cached jmethodID and
// the exception check the bridge makes.
struct AddRawJni {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JNIEnv* env = store::java::Env();
    jmethodID add = MethodOf(adder, "add", "(II)I");
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            jvalue args[2];
            args[0].i = a;
            args[1].i = 1;
            const jint sum = env->CallIntMethodA(adder.Get(), add, args);
            if (env->ExceptionCheck()) return false;
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

// The same through varargs CallIntMethod, the baseline of the older figures: reported in the
// table only.
struct AddRawJniVarargs {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JNIEnv* env = store::java::Env();
    jmethodID add = MethodOf(adder, "add", "(II)I");
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const jint sum = env->CallIntMethod(adder.Get(), add, a, 1);
            if (env->ExceptionCheck()) return false;
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

struct AddByName {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int32_t sum = adder.Call<std::int32_t>("add", {a, std::int32_t{1}});
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

struct AddPrepared {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    store::PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add{"com.storelayer.bench.Adder",
                                                                      "add"};
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int32_t sum = add(adder, a, 1);
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

// A by-name call with an object argument, whose class is part of the key of the choice (and
// whose handle the argument copies: a new global reference per call), against the same call in
// raw JNI.
struct AddToRawJni {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JObjectRef tag = JObjectRef::New("java.lang.Object");
    JNIEnv* env = store::java::Env();
    jmethodID addTo = MethodOf(adder, "addTo", "(Ljava/lang/Object;I)I");
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            jvalue args[2];
            args[0].l = tag.Get();
            args[1].i = a;
            const jint sum = env->CallIntMethodA(adder.Get(), addTo, args);
            if (env->ExceptionCheck()) return false;
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

struct AddToByName {
    JObjectRef adder = JObjectRef::New("com.storelayer.bench.Adder");
    JObjectRef tag = JObjectRef::New("java.lang.Object");
    std::int32_t a = 0;
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int32_t sum = adder.Call<std::int32_t>("addTo", {tag, a});
            a = sum & 0xFFFF;
            benchmark::DoNotOptimize(a);
        }
        return true;
    }
};

// ---- by-name calls at the layer's variety of call shapes ------------------------------------

// The kinds of the first argument of Shapes' methods, as the layer's call sites pass them.
enum class ArgKind { Int, Long, Double, Boolean, Text, Object };

struct Shape {
    std::string_view name;
    ArgKind kind;
    const char* signature;
};

constexpr std::string_view kShapeNames[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7"};
constexpr const char* kShapeSignatures[] = {
    "(II)I", "(JI)I", "(DI)I", "(ZI)I", "(Ljava/lang/String;I)I", "(Ljava/lang/Object;I)I"};
constexpr std::size_t kMaxShapes = 32;

// Shape i: name i % 8, kind (i % 8 + i / 8) % 6, so that each width mixes names and kinds
// and the 32 shapes are distinct.
constexpr Shape ShapeAt(std::size_t i) {
    const std::size_t kind = (i % 8 + i / 8) % 6;
    return {kShapeNames[i % 8], static_cast<ArgKind>(kind), kShapeSignatures[kind]};
}

constexpr auto kShapes = [] {
    std::array<Shape, kMaxShapes> shapes{};
    for (std::size_t i = 0; i < kMaxShapes; ++i) shapes[i] = ShapeAt(i);
    return shapes;
}();

constexpr std::string_view kShapeText = "tile";

// Calls rotating over Width shapes from shape First, one after another.
template <std::size_t Width, std::size_t First = 0>
struct ShapeRotation {
    static_assert(Width >= 1 && First + Width <= kMaxShapes);
    JObjectRef target = JObjectRef::New("com.storelayer.bench.Shapes");
    JObjectRef tag = JObjectRef::New("java.lang.Object");
    std::size_t next = 0;
    std::int32_t a = 0;
    const Shape& NextShape() {
        const Shape& shape = kShapes[First + next];
        next = next + 1 == Width ? 0 : next + 1;
        return shape;
    }
};

// Raw JNI: a jmethodID per shape looked up once, the argument made as hand-written JNI makes
// it (a new String from UTF-16 units prepared once, deleted after the call), CallIntMethodA
// and ExceptionCheck.
template <std::size_t Width, std::size_t First = 0>
struct ShapesRawJni : ShapeRotation<Width, First> {
    JNIEnv* env = store::java::Env();
    std::array<jmethodID, Width> ids = [this] {
        std::array<jmethodID, Width> found{};
        for (std::size_t i = 0; i < Width; ++i)
            found[i] = MethodOf(this->target, kShapes[First + i].name.data(),
                                kShapes[First + i].signature);
        return found;
    }();
    std::array<jchar, kShapeText.size()> units = [] {
        std::array<jchar, kShapeText.size()> out{};
        std::copy(kShapeText.begin(), kShapeText.end(), out.begin());
        return out;
    }();
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const std::size_t index = this->next;
            const Shape& shape = this->NextShape();
            const std::int32_t value = this->a;
            jvalue args[2];
            args[1].i = value;
            jstring made = nullptr;
            switch (shape.kind) {
                case ArgKind::Int:
                    args[0].i = value;
                    break;
                case ArgKind::Long:
                    args[0].j = value;
                    break;
                case ArgKind::Double:
                    args[0].d = value;
                    break;
                case ArgKind::Boolean:
                    args[0].z = (value & 1) != 0 ? JNI_TRUE : JNI_FALSE;
                    break;
                case ArgKind::Text:
                    made = env->NewString(units.data(), static_cast<jsize>(units.size()));
                    if (made == nullptr) return false;
                    args[0].l = made;
                    break;
                case ArgKind::Object:
                    args[0].l = this->tag.Get();
                    break;
            }
            const jint sum = env->CallIntMethodA(this->target.Get(), ids[index], args);
            if (made != nullptr) env->DeleteLocalRef(made);
            if (env->ExceptionCheck()) return false;
            this->a = sum & 0xFFFF;
            benchmark::DoNotOptimize(this->a);
        }
        return true;
    }
};

// By name, as the layer's call sites write it: the name a literal, the arguments a braced list.
template <std::size_t Width, std::size_t First = 0>
struct ShapesByName : ShapeRotation<Width, First> {
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) {
            const Shape& shape = this->NextShape();
            const std::int32_t value = this->a;
            const JObjectRef& object = this->target;
            std::int32_t sum = 0;
            switch (shape.kind) {
                case ArgKind::Int:
                    sum = object.Call<std::int32_t>(shape.name, {value, value});
                    break;
                case ArgKind::Long:
                    sum = object.Call<std::int32_t>(shape.name, {std::int64_t{value}, value});
                    break;
                case ArgKind::Double:
                    sum =
                        object.Call<std::int32_t>(shape.name, {static_cast<double>(value), value});
                    break;
                case ArgKind::Boolean:
                    sum = object.Call<std::int32_t>(shape.name, {(value & 1) != 0, value});
                    break;
                case ArgKind::Text:
                    sum = object.Call<std::int32_t>(shape.name, {kShapeText, value});
                    break;
                case ArgKind::Object:
                    sum = object.Call<std::int32_t>(shape.name, {this->tag, value});
                    break;
            }
            this->a = sum & 0xFFFF;
            benchmark::DoNotOptimize(this->a);
        }
        return true;
    }
};

struct EventRegisteredNative {
    JClassRef source{"com.storelayer.bench.EventSource"};
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) source.CallStatic("fireNative", {kEventsPerRun});
        return true;
    }
};

// Java calls a listener kEventsPerRun times per operation through a static method of
// `sourceClass`; the listener's Java object must be of `javaClass`.
struct ListenerEvents {
    ListenerEvents(const char* sourceClass, const char* method,
                   std::shared_ptr<store::JInterfaceProxy> listener, const char* javaClass)
        : source(sourceClass),
          fire(method),
          native(std::move(listener)),
          java(native->JavaObject()),
          expectedClass(javaClass) {}
    bool Ready() const { return java.ClassName() == expectedClass; }
    bool Run(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) source.CallStatic(fire, {java, kEventsPerRun});
        return true;
    }
    JClassRef source;
    const char* fire;
    std::shared_ptr<store::JInterfaceProxy> native;
    JObjectRef java;
    std::string expectedClass;
};

struct EventThroughProxy : ListenerEvents {
    EventThroughProxy()
        : ListenerEvents("com.storelayer.bench.EventSource", "fire",
                         std::make_shared<CountingListener>(false), "") {}
    bool Ready() const { return true; }  // a java.lang.reflect.Proxy class of its own name
};

struct EventThroughTypedListener : ListenerEvents {
    EventThroughTypedListener()
        : ListenerEvents("com.storelayer.bench.EventSource", "fire",
                         std::make_shared<CountingListener>(true),
                         "com.storelayer.bridge.TypedEventSource_Listener") {}
};

// A store listener of the layer as the SDK's threads reach it: the generated class, the event
// field and one subscribed handler.
std::shared_ptr<store::JInterfaceProxy> SubscribedStoreListener() {
    auto listener = std::make_shared<store::UnifiedVivoRewardVideoAdListener>();
    listener->onAdClickCallback += store::Callback<>([] { ++received; });
    return listener;
}

struct StoreListenerEvent : ListenerEvents {
    StoreListenerEvent()
        : ListenerEvents("com.storelayer.bench.RewardEvents", "click", SubscribedStoreListener(),
                         "com.storelayer.bridge.TypedUnifiedVivoRewardVideoAdListener") {}
};

template <class W>
bool Ready(const W& workload) {
    if constexpr (requires { workload.Ready(); }) {
        return workload.Ready();
    } else {
        return true;
    }
}

template <class W>
constexpr std::int64_t kEventsPerOperation =
    std::is_base_of_v<ListenerEvents, W> || std::is_same_v<W, EventRegisteredNative> ? kEventsPerRun
                                                                                     : 1;

template <class W>
void Measure(benchmark::State& state) {
    W workload;
    if (!Ready(workload)) {
        state.SkipWithError("the generated listener class is missing");
        return;
    }
    for (auto _ : state) {
        if (!workload.Run(1)) {
            state.SkipWithError("exception");
            return;
        }
    }
    if constexpr (kEventsPerOperation<W> != 1)
        state.SetItemsProcessed(state.iterations() * kEventsPerOperation<W>);
}
BENCHMARK_TEMPLATE(Measure, AddRawJni)->Name("BM_AddRawJni");
BENCHMARK_TEMPLATE(Measure, AddRawJniVarargs)->Name("BM_AddRawJniVarargs");
BENCHMARK_TEMPLATE(Measure, AddByName)->Name("BM_AddByName");
BENCHMARK_TEMPLATE(Measure, AddPrepared)->Name("BM_AddPrepared");
BENCHMARK_TEMPLATE(Measure, AddToRawJni)->Name("BM_AddToRawJni");
BENCHMARK_TEMPLATE(Measure, AddToByName)->Name("BM_AddToByName");
BENCHMARK_TEMPLATE(Measure, ShapesRawJni<1>)->Name("BM_Shapes1RawJni");
BENCHMARK_TEMPLATE(Measure, ShapesByName<1>)->Name("BM_Shapes1ByName");
BENCHMARK_TEMPLATE(Measure, ShapesRawJni<8>)->Name("BM_Shapes8RawJni");
BENCHMARK_TEMPLATE(Measure, ShapesByName<8>)->Name("BM_Shapes8ByName");
BENCHMARK_TEMPLATE(Measure, ShapesRawJni<16>)->Name("BM_Shapes16RawJni");
BENCHMARK_TEMPLATE(Measure, ShapesByName<16>)->Name("BM_Shapes16ByName");
BENCHMARK_TEMPLATE(Measure, ShapesRawJni<32>)->Name("BM_Shapes32RawJni");
BENCHMARK_TEMPLATE(Measure, ShapesByName<32>)->Name("BM_Shapes32ByName");
BENCHMARK_TEMPLATE(Measure, EventRegisteredNative)->Name("BM_EventRegisteredNative");
BENCHMARK_TEMPLATE(Measure, EventThroughProxy)->Name("BM_EventThroughProxy");
BENCHMARK_TEMPLATE(Measure, EventThroughTypedListener)->Name("BM_EventThroughTypedListener");
BENCHMARK_TEMPLATE(Measure, StoreListenerEvent)->Name("BM_StoreListenerEvent");

// ---- paired ratios --------------------------------------------------------------------------

// The faster side's block lasts at least this long: short enough that both sides of a pair see
// the same moment of the machine's load, long enough that the clock's own cost does not count.
constexpr std::chrono::nanoseconds kBlockTarget{20'000};

// Nanoseconds of `operations` operations of `workload`; negative when the workload failed (a
// Java exception), so that no ratio is taken from it.
template <class W>
double BlockNanos(W& workload, std::int64_t operations) {
    const auto start = std::chrono::steady_clock::now();
    if (!workload.Run(operations)) return -1.0;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
}

// Each side runs this long before it is timed, so that the JVM has compiled its Java side (the
// table, when it runs first, does the same for half a second a path).
constexpr std::chrono::milliseconds kWarmUp{300};

// Operations of `workload` that take at least kBlockTarget, after warming it up.
template <class W>
std::int64_t BlockOperations(W& workload) {
    const auto warmUntil = std::chrono::steady_clock::now() + kWarmUp;
    while (std::chrono::steady_clock::now() < warmUntil)
        if (BlockNanos(workload, 1) < 0) break;
    std::int64_t operations = 1;
    for (double nanos = BlockNanos(workload, operations);
         nanos >= 0 && nanos < static_cast<double>(kBlockTarget.count()) &&
         operations < (std::int64_t{1} << 20);
         nanos = BlockNanos(workload, operations))
        operations *= 2;
    return operations;
}

double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// The ratio of `Over` to `Under` per operation: `pairs` times A B B A (A the bridge's side, B
// the hand-written one, blocks of the same number of operations), each pair's ratio its two A
// blocks over its two B blocks, so that a drift of the machine's speed within the pair
// cancels. Prints the median, the inter-quartile range and the range of the pairs' ratios,
// and the median time per call (or event) of each side.
// Only the ratio lines whose text holds this (--ratios=TEXT); all when empty.
std::string ratioFilter;

template <class Over, class Under>
void PairedRatio(const char* what, int pairs) {
    if (std::string_view(what).find(ratioFilter) == std::string_view::npos) return;
    Over over;
    Under under;
    if (!Ready(over) || !Ready(under)) {
        std::printf("%-42s skipped: the generated listener class is missing\n", what);
        return;
    }
    const std::int64_t operations = std::max(BlockOperations(over), BlockOperations(under));
    std::vector<double> ratios;
    std::vector<double> overTimes;
    std::vector<double> underTimes;
    ratios.reserve(static_cast<std::size_t>(pairs));
    overTimes.reserve(static_cast<std::size_t>(pairs));
    underTimes.reserve(static_cast<std::size_t>(pairs));
    for (int i = 0; i < pairs; ++i) {
        const double a1 = BlockNanos(over, operations);
        const double b1 = BlockNanos(under, operations);
        const double b2 = BlockNanos(under, operations);
        const double a2 = BlockNanos(over, operations);
        if (a1 < 0 || b1 < 0 || b2 < 0 || a2 < 0) {
            std::printf("%-42s failed: a Java exception\n", what);
            return;
        }
        ratios.push_back((a1 + a2) / (b1 + b2));
        overTimes.push_back(a1 + a2);
        underTimes.push_back(b1 + b2);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(overTimes.begin(), overTimes.end());
    std::sort(underTimes.begin(), underTimes.end());
    const double perOperation =
        2.0 * static_cast<double>(operations) * static_cast<double>(kEventsPerOperation<Over>);
    std::printf("%-42s %6.3fx  IQR %.3f-%.3f  range %.3f-%.3f  (%.1f ns vs %.1f ns)\n", what,
                Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                ratios.front(), ratios.back(), Quantile(overTimes, 0.5) / perOperation,
                Quantile(underTimes, 0.5) / perOperation);
}

void PrintRatios(int pairs) {
    std::printf(
        "\nRatios: median of %d pairs of alternating blocks (A B B A), at least %lld us "
        "each\n",
        pairs, static_cast<long long>(kBlockTarget.count() / 1000));
    PairedRatio<AddByName, AddRawJni>("by-name call / raw JNI call", pairs);
    PairedRatio<AddToByName, AddToRawJni>("by-name call, object argument (addTo) / raw", pairs);
    PairedRatio<AddPrepared, AddRawJni>("prepared call / raw JNI call", pairs);
    PairedRatio<ShapesByName<1>, ShapesRawJni<1>>("by-name call, 1 shape / raw JNI call", pairs);
    // One shape of each other argument kind, where the cost of an argument's kind shows.
    PairedRatio<ShapesByName<1, 1>, ShapesRawJni<1, 1>>("by-name call, long argument / raw JNI",
                                                        pairs);
    PairedRatio<ShapesByName<1, 2>, ShapesRawJni<1, 2>>("by-name call, double argument / raw JNI",
                                                        pairs);
    PairedRatio<ShapesByName<1, 3>, ShapesRawJni<1, 3>>("by-name call, boolean argument / raw JNI",
                                                        pairs);
    PairedRatio<ShapesByName<1, 4>, ShapesRawJni<1, 4>>("by-name call, text argument / raw JNI",
                                                        pairs);
    PairedRatio<ShapesByName<1, 5>, ShapesRawJni<1, 5>>("by-name call, object argument / raw JNI",
                                                        pairs);
    PairedRatio<ShapesByName<8>, ShapesRawJni<8>>("by-name call, 8 shapes / raw JNI call", pairs);
    PairedRatio<ShapesByName<16>, ShapesRawJni<16>>("by-name call, 16 shapes / raw JNI call",
                                                    pairs);
    PairedRatio<ShapesByName<32>, ShapesRawJni<32>>("by-name call, 32 shapes / raw JNI call",
                                                    pairs);
    PairedRatio<EventThroughProxy, EventRegisteredNative>("proxy event / registered native", pairs);
    PairedRatio<EventThroughTypedListener, EventRegisteredNative>(
        "typed listener event / registered native", pairs);
    PairedRatio<StoreListenerEvent, EventRegisteredNative>(
        "store listener event / registered native", pairs);
}

// ---- thread scaling ---------------------------------------------------------------------------

// The natives of ShapedRewardListener: they count as the four handlers do and return.
void JNICALL ShapedDispatch(JNIEnv*, jobject, jlong, jint) {
    handlerRuns += 4;
}
void JNICALL ShapedDispatchObject(JNIEnv*, jobject, jlong, jint, jobject) {
    handlerRuns += 4;
}

// A ShapedRewardListener, its natives registered.
JObjectRef NewShapedListener() {
    JNIEnv* env = store::java::Env();
    const JClassRef shaped("com.storelayer.bench.ShapedRewardListener");
    const JNINativeMethod natives[] = {
        {const_cast<char*>("dispatch"), const_cast<char*>("(JI)V"),
         reinterpret_cast<void*>(&ShapedDispatch)},
        {const_cast<char*>("dispatch"), const_cast<char*>("(JILjava/lang/Object;)V"),
         reinterpret_cast<void*>(&ShapedDispatchObject)}};
    if (env->RegisterNatives(shaped.Get(), natives, 2) != JNI_OK) std::abort();
    const jmethodID make = env->GetMethodID(shaped.Get(), "<init>", "(J)V");
    if (make == nullptr) std::abort();
    jobject local = env->NewObject(shaped.Get(), make, jlong{0});
    if (local == nullptr) std::abort();
    JObjectRef object = JObjectRef::Share(env, local);
    env->DeleteLocalRef(local);
    return object;
}

// A store listener with four handlers, as the SDK's threads reach it.
std::shared_ptr<store::UnifiedVivoRewardVideoAdListener> ListenerWithFourHandlers() {
    auto listener = std::make_shared<store::UnifiedVivoRewardVideoAdListener>();
    for (int i = 0; i < 4; ++i)
        listener->onAdClickCallback += store::Callback<>([] { ++handlerRuns; });
    return listener;
}

// One store listener with four handlers; up to kMaxWidth native threads attached to the JVM
// send it events through Java (RewardEvents.click, loops of kEventsPerRun, as the SDK's
// threads do) while the measuring thread subscribes and unsubscribes a fifth handler at a
// steady pace. Three controls take the same loops under the same pace of changes:
// - own listeners: each thread sends to a store listener of its own (four handlers too), the
//   changes going to them in turn: the layer's whole work with nothing shared between threads;
// - the listener's shape: a class like the generated one (ShapedRewardListener, an instance
//   native through the interface, RewardEvents.click as well) whose native only counts as the
//   four handlers do: the JVM's part of an event, without the layer;
// - a registered static native counting the same way (EventSource.fireNativeCounted): how far
//   threads scale on the machine at all.
class ThreadScaling {
  public:
    static constexpr int kMaxWidth = 8;
    static constexpr std::chrono::milliseconds kWarmUp{2};
    enum class Sender { Listener, OwnListeners, Shaped, Control };

    // The subscribing thread keeps a pace, the same at every width (a change the subscribing
    // thread makes as fast as it can slows down as the dispatching threads grow, which would
    // flatter the wider runs): one subscribe and one unsubscribe every `changePace`.
    explicit ThreadScaling(std::chrono::microseconds changePace) : changePace_(changePace) {
        for (Worker& worker : workers_) {
            worker.own = ListenerWithFourHandlers();
            worker.ownJava = worker.own->JavaObject();
        }
        for (int i = 0; i < kMaxWidth; ++i)
            workers_[i].thread = std::thread([this, i] { Work(i); });
    }
    ~ThreadScaling() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
            ++generation_;
        }
        wake_.notify_all();
        for (Worker& worker : workers_) worker.thread.join();
    }
    ThreadScaling(const ThreadScaling&) = delete;
    ThreadScaling& operator=(const ThreadScaling&) = delete;

    struct Block {
        double eventsPerSecond = 0;
        double changesPerSecond = 0;
        bool handlersMatch =
            false;  // every event ran the four handlers, and the fifth at most once
    };

    // Events a second with `width` threads sending. The threads take turns: the block is
    // kMaxWidth / `width` parts of `part` each (after a warm-up), each sent by the next `width`
    // threads, so every width runs on all the threads (and the vCPUs they sit on) in parts of
    // one length, like for like with the widest. A vCPU of a shared host can run at about half
    // speed for seconds while its host core is busy elsewhere: one thread measured alone would
    // stand for one vCPU only.
    // With `turns` false, the first `width` threads send for the whole block, in one part.
    Block Run(Sender sender, int width, std::chrono::milliseconds part, bool turns = true) {
        const int parts = turns ? kMaxWidth / width : 1;
        const auto length = turns ? std::chrono::microseconds(part)
                                  : std::chrono::microseconds(part) * (kMaxWidth / width);
        Block whole;
        whole.handlersMatch = true;
        double events = 0;
        double changes = 0;
        double seconds = 0;
        for (int turn = 0; turn < parts; ++turn) {
            const Part timed = RunPart(sender, turn * width, width, length);
            events += timed.events;
            changes += timed.changes;
            seconds += timed.seconds;
            whole.handlersMatch = whole.handlersMatch && timed.handlersMatch;
        }
        whole.eventsPerSecond = events / seconds;
        whole.changesPerSecond = changes / seconds;
        return whole;
    }

  private:
    struct Part {
        double events = 0;
        double changes = 0;
        double seconds = 0;
        bool handlersMatch = false;
    };

    // Workers first .. first + width - 1 send for `length`. Counted are the loops that began
    // while the part was timed, so the loops cut by either end balance out.
    Part RunPart(Sender sender, int first, int width, std::chrono::microseconds length) {
        {
            const std::lock_guard lock(mutex_);
            sender_ = sender;
            first_ = first;
            width_ = width;
            started_ = 0;
            finished_ = 0;
            sending_.store(true);
            ++generation_;
        }
        wake_.notify_all();
        while (started_.load() < width) std::this_thread::yield();
        // The threads just woke: the part is timed once they have sent for a while, under the
        // same pace of changes.
        const auto woken = std::chrono::steady_clock::now();
        auto start = woken + kWarmUp;
        std::uint64_t changes = 0;
        bool timed = false;
        auto now = woken;
        for (auto next = woken; now - start < length; now = std::chrono::steady_clock::now()) {
            if (!timed && now >= start) {
                timed_.store(true, std::memory_order_release);
                start = now;
                changes = 0;
                timed = true;
            }
            if (now < next) continue;
            store::UnifiedVivoRewardVideoAdListener& changed =
                sender == Sender::OwnListeners
                    ? *workers_[static_cast<std::size_t>(first + changes / 2 % width)].own
                    : *listener_;
            changed.onAdClickCallback += fifth_;
            changed.onAdClickCallback -= fifth_;
            changes += 2;
            next += changePace_;
        }
        timed_.store(false, std::memory_order_release);
        sending_.store(false);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return finished_ == width; });
        Part part;
        part.seconds = std::chrono::duration<double>(now - start).count();
        part.changes = static_cast<double>(changes);
        part.handlersMatch = true;
        for (int i = first; i < first + width; ++i) {
            const Worker& worker = workers_[i];
            part.events += static_cast<double>(worker.timedEvents);
            part.handlersMatch = part.handlersMatch && worker.runs >= 4 * worker.events &&
                                 worker.runs <= 5 * worker.events;
        }
        return part;
    }

    struct alignas(64) Worker {
        std::thread thread;
        std::shared_ptr<store::UnifiedVivoRewardVideoAdListener> own;
        JObjectRef ownJava;
        std::uint64_t events = 0;       // sent in the block
        std::uint64_t timedEvents = 0;  // of those, in loops begun while the block was timed
        std::uint64_t runs = 0;         // handler runs in the block
    };

    void Work(int index) {
        // Every sender's loops are started by plain JNI calls through ids found once: the
        // driver's own call (once per loop of kEventsPerRun) must cost the same for all and
        // share nothing between the threads (a by-name call with an object argument makes a
        // global reference, which takes a lock of the JVM's).
        JNIEnv* env = store::java::Env();
        const JClassRef source("com.storelayer.bench.RewardEvents");
        const JClassRef control("com.storelayer.bench.EventSource");
        const jmethodID click = env->GetStaticMethodID(
            source.Get(), "click",
            "(Lcom/vivo/mobilead/unified/reward/UnifiedVivoRewardVideoAdListener;I)V");
        const jmethodID fireCounted =
            env->GetStaticMethodID(control.Get(), "fireNativeCounted", "(I)V");
        if (click == nullptr || fireCounted == nullptr) std::abort();
        Worker& worker = workers_[index];
        int seen = 0;
        for (;;) {
            Sender sender{};
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                if (quit_) return;
                if (index < first_ || index >= first_ + width_) continue;
                sender = sender_;
            }
            jobject target = nullptr;
            if (sender == Sender::Listener) target = java_.Get();
            if (sender == Sender::OwnListeners) target = worker.ownJava.Get();
            if (sender == Sender::Shaped) target = shaped_.Get();
            worker.events = 0;
            worker.timedEvents = 0;
            const std::uint64_t runsBefore = handlerRuns;
            started_.fetch_add(1);
            while (sending_.load(std::memory_order_relaxed)) {
                const bool timed = timed_.load(std::memory_order_acquire);
                if (target != nullptr) {
                    jvalue args[2];
                    args[0].l = target;
                    args[1].i = kEventsPerRun;
                    env->CallStaticVoidMethodA(source.Get(), click, args);
                } else {
                    jvalue args[1];
                    args[0].i = kEventsPerRun;
                    env->CallStaticVoidMethodA(control.Get(), fireCounted, args);
                }
                if (env->ExceptionCheck()) std::abort();
                worker.events += kEventsPerRun;
                if (timed) worker.timedEvents += kEventsPerRun;
            }
            worker.runs = handlerRuns - runsBefore;
            {
                const std::lock_guard lock(mutex_);
                ++finished_;
            }
            done_.notify_one();
        }
    }

    const std::chrono::microseconds changePace_;
    std::shared_ptr<store::UnifiedVivoRewardVideoAdListener> listener_ = ListenerWithFourHandlers();
    const JObjectRef java_ = listener_->JavaObject();
    const JObjectRef shaped_ = NewShapedListener();
    const store::Callback<> fifth_{[] { ++handlerRuns; }};
    Worker workers_[kMaxWidth];
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    int generation_ = 0;
    Sender sender_ = Sender::Listener;
    int first_ = 0;
    int width_ = 0;
    int finished_ = 0;
    bool quit_ = false;
    std::atomic<int> started_{0};
    std::atomic<bool> sending_{false};
    std::atomic<bool> timed_{false};
};

// Per width the median events a second of a sender's blocks and their range, and its 8 / 1
// ratio as the median over the rounds of each round's 8-thread blocks over its 1-thread ones.
struct ScalingFigures {
    static constexpr int kWidths[] = {1, 2, 4, 8};
    std::vector<double> rates[std::size(kWidths)];
    std::vector<double> changes[std::size(kWidths)];
    std::vector<double> ratios;
    double sums[std::size(kWidths)] = {};

    void Add(std::size_t index, const ThreadScaling::Block& block) {
        rates[index].push_back(block.eventsPerSecond);
        changes[index].push_back(block.changesPerSecond);
        sums[index] += block.eventsPerSecond;
    }
    void EndRound() {
        ratios.push_back(sums[3] / sums[0]);
        std::fill(std::begin(sums), std::end(sums), 0.0);
    }
    void Print(const char* what) {
        std::printf("%s\n", what);
        for (std::size_t i = 0; i < std::size(kWidths); ++i) {
            std::sort(rates[i].begin(), rates[i].end());
            std::sort(changes[i].begin(), changes[i].end());
            std::printf("  %d thread(s): %7.1f M events/s  range %.1f-%.1f  (%.2f M changes/s)\n",
                        kWidths[i], Quantile(rates[i], 0.5) / 1e6, rates[i].front() / 1e6,
                        rates[i].back() / 1e6, Quantile(changes[i], 0.5) / 1e6);
        }
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  8 / 1 threads: %.2fx  range %.2f-%.2f  rounds:", Quantile(sorted, 0.5),
                    sorted.front(), sorted.back());
        for (const double ratio : ratios) std::printf(" %.2f", ratio);
        std::printf("\n");
    }
};

// `rounds` rounds, each every sender's blocks of widths 1 2 4 8, sender after sender, then
// the same in reverse (8 4 2 1, last sender first); last, how the listener's 8 / 1 compares
// with each control's in each round (1.0: the listener scales as far as that control).
void PrintThreadScaling(int rounds, std::chrono::microseconds changePace,
                        std::chrono::milliseconds part, bool turns) {
    using Sender = ThreadScaling::Sender;
    constexpr auto& kWidths = ScalingFigures::kWidths;
    constexpr std::size_t kSenders = 4;
    constexpr Sender kOrder[kSenders] = {Sender::Listener, Sender::OwnListeners, Sender::Shaped,
                                         Sender::Control};
    constexpr const char* kNames[kSenders] = {
        "one store listener with four handlers (RewardEvents.click):",
        "own listeners, one per thread, four handlers each (RewardEvents.click):",
        "the listener's shape, a native counting as the handlers do (ShapedRewardListener):",
        "control, a registered native counting as the handlers do (fireNativeCounted):"};
    ThreadScaling scaling(changePace);
    for (const Sender sender : kOrder)
        for (int width : kWidths) scaling.Run(sender, width, part, turns);  // the JVM compiles Java
    ScalingFigures figures[kSenders];
    std::vector<double> relative[kSenders];
    bool handlersMatch = true;
    constexpr std::size_t kSteps = 2 * kSenders * std::size(kWidths);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t step = 0; step < kSteps; ++step) {
            const std::size_t half = step / (kSteps / 2);
            const std::size_t within = step % (kSteps / 2);
            const std::size_t sender = half == 0 ? within / std::size(kWidths)
                                                 : kSenders - 1 - within / std::size(kWidths);
            const std::size_t index = half == 0
                                          ? within % std::size(kWidths)
                                          : std::size(kWidths) - 1 - within % std::size(kWidths);
            const ThreadScaling::Block block =
                scaling.Run(kOrder[sender], kWidths[index], part, turns);
            figures[sender].Add(index, block);
            handlersMatch = handlersMatch && block.handlersMatch;
        }
        for (std::size_t s = 0; s < kSenders; ++s) figures[s].EndRound();
        for (std::size_t s = 1; s < kSenders; ++s)
            relative[s].push_back(figures[0].ratios.back() / figures[s].ratios.back());
    }
    std::printf(
        "\nThread scaling: SDK threads (native, attached to the JVM) send events through Java "
        "while this thread subscribes and unsubscribes a fifth handler every %lld us; %d rounds; "
        "a block of N threads is %d / N parts of %lld ms (after %lld ms unmeasured), %s\n",
        static_cast<long long>(changePace.count()), rounds, ThreadScaling::kMaxWidth,
        static_cast<long long>(part.count()),
        static_cast<long long>(ThreadScaling::kWarmUp.count()),
        turns ? "the threads taking turns" : "in one, sent by the first N threads");
    for (std::size_t s = 0; s < kSenders; ++s) figures[s].Print(kNames[s]);
    constexpr const char* kControls[kSenders] = {"", "own listeners'", "shape's", "control's"};
    for (std::size_t s = 1; s < kSenders; ++s) {
        std::sort(relative[s].begin(), relative[s].end());
        std::printf("listener's 8 / 1 over the %s: %.2f  range %.2f-%.2f\n", kControls[s],
                    Quantile(relative[s], 0.5), relative[s].front(), relative[s].back());
    }
    if (!handlersMatch) std::printf("HANDLER RUNS DO NOT MATCH THE EVENTS\n");
}

// --pairs=N, --rounds=N, --change-every=US, --part-ms=MS, --no-turns and --ratios=TEXT, taken out
// of the arguments before Google Benchmark reads them.
struct Options {
    int pairs = 1500;
    int rounds = 5;
    // The thread-scaling subscriber's pace: one subscribe and one unsubscribe every so many
    // microseconds. 10 (200,000 changes a second) is far beyond any game's; 1000 is a change
    // every half millisecond, still more than a game makes.
    std::vector<int> changeEvery{10, 1000};
    // How long the threads of a thread-scaling block send in each of their turns.
    int partMillis = 25;
    // --no-turns: the first N threads send every block of N (one vCPU stands for the 1-thread
    // figure), the way these figures were taken before.
    bool turns = true;
};
Options TakeOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            options.pairs = std::max(0, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            options.rounds = std::max(0, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--change-every=", 15) == 0)
            options.changeEvery = {std::max(1, std::atoi(argv[i] + 15))};
        else if (std::strncmp(argv[i], "--part-ms=", 10) == 0)
            options.partMillis = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--no-turns") == 0)
            options.turns = false;
        else if (std::strncmp(argv[i], "--ratios=", 9) == 0)
            ratioFilter = argv[i] + 9;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    store::desktop::JvmOptions options;
    options.classPath.emplace_back(STORE_BENCH_JAR);
    options.classPath.emplace_back(STORE_BENCH_TYPED_JAR);
    store::desktop::EmbeddedJvm::Start(options);
    {
        JNIEnv* env = store::java::Env();
        const JClassRef source("com.storelayer.bench.EventSource");
        const JNINativeMethod natives[] = {
            {const_cast<char*>("nativeEvent"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&NativeEvent)},
            {const_cast<char*>("nativeCounted"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&NativeCounted)}};
        if (env->RegisterNatives(source.Get(), natives, 2) != JNI_OK) return 1;
    }
    const Options run = TakeOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Measured on a native thread of its own, as the layer's calls run: the thread that
    // created the JVM is special to HotSpot.
    std::thread([run] {
        benchmark::RunSpecifiedBenchmarks();
        if (run.pairs > 0) PrintRatios(run.pairs);
        for (const int micros : run.changeEvery)
            if (run.rounds > 0)
                PrintThreadScaling(run.rounds, std::chrono::microseconds(micros),
                                   std::chrono::milliseconds(run.partMillis), run.turns);
    }).join();
    benchmark::Shutdown();
    return 0;
}

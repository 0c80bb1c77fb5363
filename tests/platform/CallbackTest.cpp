#include "storelayer/platform/Callback.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace store {
namespace {

// Records which handler ran, in order.
struct Trace {
    std::vector<std::string> calls;
    Callback<> Handler(std::string name) {
        return Callback<>([this, name] { calls.push_back(name); });
    }
};

TEST(Callback, CombinesInOrderAndEmptyChangesNothing) {
    Trace t;
    auto a = t.Handler("a");
    auto b = t.Handler("b");
    Callback<> list = a + b + a;
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list + Callback<>(), list);
    EXPECT_EQ(Callback<>() + list, list);
    list();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(Callback, RemovesTheLastContiguousRun) {
    Trace t;
    auto a = t.Handler("a");
    auto b = t.Handler("b");
    auto c = t.Handler("c");
    struct Case {
        Callback<> list;
        Callback<> removed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {a + b + a, a, {"a", "b"}},                   // the last occurrence goes
        {a + b + c + a + b, a + b, {"a", "b", "c"}},  // a run, the last one
        {a + c + b, a + b, {"a", "c", "b"}},          // not contiguous: unchanged
        {a + b, c, {"a", "b"}},                       // absent: unchanged
        {a + b, Callback<>(), {"a", "b"}},            // empty: unchanged
        {a, a + b, {"a"}},                            // longer than the list: unchanged
    };
    for (const auto& c_ : cases) {
        t.calls.clear();
        (c_.list - c_.removed)();
        EXPECT_EQ(t.calls, c_.expected);
    }
    EXPECT_TRUE((a - a).IsEmpty());
    EXPECT_TRUE(((a + b) - (a + b)).IsEmpty());
}

TEST(Callback, AnEmptyFunctionIsAnEmptyList) {
    int runs = 0;
    Callback<> real([&] { ++runs; });
    const Callback<> fromEmpty{std::function<void()>{}};
    void (*nullPointer)() = nullptr;
    EXPECT_TRUE(fromEmpty.IsEmpty());
    EXPECT_TRUE(Callback<>(nullPointer).IsEmpty());
    EXPECT_EQ(fromEmpty + real, real);
    (fromEmpty + real)();
    EXPECT_EQ(runs, 1);
}

TEST(Callback, SameCodeTwiceIsTwoHandlers) {
    int runs = 0;
    auto make = [&] { return Callback<>([&] { ++runs; }); };
    auto first = make();
    auto second = make();
    ((first + second) - first)();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(first == second);
}

TEST(Callback, ThrowingHandlerStopsTheRestAndReachesTheInvoker) {
    std::vector<int> seen;
    Callback<int> list = Callback<int>([&](int v) { seen.push_back(v); }) +
                         Callback<int>([](int) { throw std::runtime_error("boom"); }) +
                         Callback<int>([&](int v) { seen.push_back(-v); });
    EXPECT_THROW(list(7), std::runtime_error);
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(Callback, ArgumentsReachEveryHandler) {
    std::string joined;
    Callback<std::string, int> h([&](std::string s, int i) { joined += s + std::to_string(i); });
    (h + h)("x", 1);
    EXPECT_EQ(joined, "x1x1");

    // Each handler gets its own copy: one that takes the text over leaves the next its own.
    std::vector<std::string> taken;
    Callback<std::string> takes([&](std::string&& s) { taken.push_back(std::move(s)); });
    (takes + takes)(std::string(40, 'y'));
    EXPECT_EQ(taken, (std::vector<std::string>{std::string(40, 'y'), std::string(40, 'y')}));
}

TEST(Callback, AHandlerKeepsItsStateBetweenCalls) {
    std::vector<int> seen;
    const std::array<int, 16> big{};  // captures beyond any small-object buffer
    Callback<> counting([&seen, big, n = 0]() mutable { seen.push_back(n++ + big[0]); });
    const Callback<> twice = counting + counting;
    twice();
    counting();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// An owner that dispatches like a proxy does: one read of the field, then invoke.
struct Source {
    Event<Source, int> changed;
    int Fire(int v) {
        auto snapshot = changed.Snapshot();
        snapshot(v);
        return static_cast<int>(snapshot.Size());
    }
};

TEST(Event, SubscribeUnsubscribeAndDispatch) {
    Source s;
    int sum = 0;
    Callback<int> add([&](int v) { sum += v; });
    EXPECT_EQ(s.Fire(1), 0);
    s.changed += add;
    s.changed += add;
    EXPECT_EQ(s.Fire(2), 2);
    EXPECT_EQ(sum, 4);
    s.changed -= add;
    EXPECT_EQ(s.Fire(3), 1);
    EXPECT_EQ(sum, 7);
    s.changed -= Callback<int>([](int) {});  // absent
    EXPECT_EQ(s.Fire(0), 1);
}

TEST(Event, SnapshotIsUnaffectedByLaterChanges) {
    Source s;
    std::vector<int> seen;
    Callback<int> record([&](int v) { seen.push_back(v); });
    Callback<int> unsubscriber([&](int) { s.changed -= record; });
    s.changed += unsubscriber;
    s.changed += record;
    s.Fire(5);  // record still runs: the dispatch holds the list it read
    s.Fire(6);  // now it is gone
    EXPECT_EQ(seen, std::vector<int>{5});
}

// Dispatch, as the proxies raise their events: the argument first (a proxy wraps a Java error
// before it reads the event), then one read of the field, then its handlers in order.
struct Raiser {
    Event<Raiser, int> raised;
    void Raise(const std::function<int()>& makeArgument) { raised.Dispatch(makeArgument()); }
};

TEST(Event, DispatchReadsTheFieldOnceAfterMakingItsArguments) {
    Raiser r;
    std::vector<std::string> seen;
    Callback<int> record([&](int v) { seen.push_back("record " + std::to_string(v)); });
    Callback<int> unsubscriber([&](int v) {
        seen.push_back("unsubscriber " + std::to_string(v));
        r.raised -= record;
    });
    bool made = false;
    r.Raise([&] {
        made = true;
        return 1;
    });  // nobody listens: the argument is still made, nothing else happens
    EXPECT_TRUE(made);
    r.Raise([&] {
        r.raised += unsubscriber;  // subscribed while the argument is made: it is in the read
        r.raised += record;
        return 2;
    });
    r.Raise([] { return 3; });  // record is gone now
    EXPECT_EQ(seen, (std::vector<std::string>{"unsubscriber 2", "record 2", "unsubscriber 3"}));
}

// Many threads subscribe and unsubscribe while others dispatch. Every subscription is undone,
// so the field ends empty; every dispatch sees a whole list. Run under ThreadSanitizer too.
TEST(Event, ConcurrentSubscribersAndDispatchers) {
    Source s;
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    constexpr int kWriters = 4;
    constexpr int kRounds = 2000;

    std::vector<std::thread> dispatchers;
    for (int i = 0; i < 2; ++i) {
        dispatchers.emplace_back([&] {
            while (!stop.load()) s.Fire(1);
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            Callback<int> mine([&](int v) { calls += v; });
            for (int r = 0; r < kRounds; ++r) {
                s.changed += mine;
                s.changed += mine;
                s.changed -= mine;
                s.changed -= mine;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(s.Fire(1), 0);
    Callback<int> last([&](int v) { calls += v; });
    s.changed += last;
    EXPECT_EQ(s.Fire(1), 1);
    stop = true;
    for (auto& t : dispatchers) t.join();
}

TEST(Event, ConcurrentSubscriptionsAreNeverLost) {
    Source s;
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) s.changed += Callback<int>([&](int) { ++calls; });
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(s.Fire(0), kThreads * kEach);
    EXPECT_EQ(calls.load(), kThreads * kEach);
}

// An owner that raises its event as the listeners do (Dispatch).
struct Field {
    Event<Field, int> event;
    void Fire(int v) const { event.Dispatch(v); }
};

TEST(Event, AThrowingHandlerStopsTheRestAndReachesTheOwnersCaller) {
    Field f;
    std::vector<int> seen;
    f.event += Callback<int>([&](int v) { seen.push_back(v); });
    f.event += Callback<int>([](int v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    f.event += Callback<int>([&](int v) { seen.push_back(-v); });
    EXPECT_THROW(f.Fire(1), std::runtime_error);
    f.Fire(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -2}));
}

// Each dispatcher reads how far the removals have got, then dispatches: no handler removed
// before that read may run. Every handler is subscribed long enough to run now and then.
TEST(Event, AHandlerRemovedIsNotRunByADispatchThatStartsAfterTheRemoval) {
    Field f;
    std::atomic<int> removed{0};
    std::atomic<int> late{0};
    std::atomic<long> runs{0};
    std::atomic<bool> stop{false};
    f.event += Callback<int>([](int) {});
    std::vector<std::thread> dispatchers;
    for (int i = 0; i < 4; ++i) {
        dispatchers.emplace_back([&] {
            while (!stop.load()) f.Fire(removed.load(std::memory_order_acquire));
        });
    }
    constexpr int kHandlers = 2000;
    for (int j = 1; j <= kHandlers; ++j) {
        const Callback<int> handler([&, j](int alreadyRemoved) {
            ++runs;
            if (alreadyRemoved >= j) ++late;
        });
        f.event += handler;
        std::this_thread::yield();
        f.event -= handler;
        removed.store(j, std::memory_order_release);
    }
    stop = true;
    for (auto& t : dispatchers) t.join();
    EXPECT_EQ(late.load(), 0);
    EXPECT_GT(runs.load(), 0);
}

// A dispatch that runs while every handler is removed and the field lets go of its list still
// runs that whole list, which lives until the dispatching thread lets go of it.
TEST(Event, AListIsNotFreedWhileADispatchRunsIt) {
    Field f;
    std::atomic<int> step{0};
    int runs = 0;
    std::weak_ptr<int> watched;
    const Callback<int> blocker([&](int) {
        if (step.load() != 0) return;
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
    });
    {
        auto token = std::make_shared<int>(0);
        watched = token;
        const Callback<int> holder([&runs, token](int) { ++runs; });
        f.event += blocker;
        f.event += holder;
        std::thread sdk([&] {
            f.Fire(1);
            step = 3;
            while (step.load() != 4) std::this_thread::yield();
            f.Fire(2);  // after the change: the thread reads the field again
        });
        while (step.load() != 1) std::this_thread::yield();
        f.event -= holder;
        f.event -= blocker;
        token.reset();
        EXPECT_FALSE(watched.expired()) << "freed under the running dispatch";
        step = 2;
        while (step.load() != 3) std::this_thread::yield();
        EXPECT_EQ(runs, 1);
        step = 4;
        sdk.join();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(watched.expired());
}

// A handler may destroy the field's owner; the rest of the list still runs.
TEST(Event, AHandlerMayDestroyTheOwner) {
    auto owner = std::make_unique<Field>();
    int after = 0;
    owner->event += Callback<int>([&](int) { owner.reset(); });
    owner->event += Callback<int>([&](int) { ++after; });
    const Field* raw = owner.get();
    raw->Fire(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

// Dispatches nested in handlers, more fields than a thread keeps lists for, and changes made
// from a handler: each nested dispatch runs its own field's list as it is at that moment.
TEST(Event, NestedDispatchesAndChangesFromHandlers) {
    constexpr int kFields = 40;
    std::vector<Field> fields(kFields);
    std::vector<int> order;
    bool change = false;
    for (int i = 0; i < kFields; ++i) {
        fields[i].event += Callback<int>([&, i](int depth) {
            order.push_back(i);
            if (i == 10 && change) {
                change = false;
                fields[30].event += Callback<int>([&](int) { order.push_back(130); });
                fields[10].event += Callback<int>([&](int) { order.push_back(110); });
            }
            if (i + 1 < kFields) fields[i + 1].Fire(depth + 1);
        });
    }
    std::vector<int> chain;
    for (int i = 0; i < kFields; ++i) chain.push_back(i);
    for (int round = 0; round < 2; ++round) {
        order.clear();
        fields[0].Fire(0);
        EXPECT_EQ(order, chain);
    }
    // Field 10's handler subscribes to field 30, which runs it in this same outer dispatch
    // (after its own handler's nested chain), and to field 10, whose running dispatch read
    // its list before.
    change = true;
    order.clear();
    fields[0].Fire(0);
    std::vector<int> expected = chain;
    expected.push_back(130);
    EXPECT_EQ(order, expected);
    order.clear();
    fields[10].Fire(0);
    expected.erase(expected.begin(), expected.begin() + 10);
    expected.push_back(110);
    EXPECT_EQ(order, expected);
}

// A field made where a dead one was runs its own handlers only, on a thread that ran the dead
// one's.
TEST(Event, AFieldMadeWhereADeadOneWasRunsOnlyItsOwnHandlers) {
    std::optional<Field> field;
    int old = 0;
    int fresh = 0;
    field.emplace();
    const Field* first = &*field;
    field->event += Callback<int>([&](int) { ++old; });
    field->Fire(0);
    field.reset();
    field.emplace();
    ASSERT_EQ(&*field, first);
    field->Fire(0);
    field->event += Callback<int>([&](int) { ++fresh; });
    field->Fire(0);
    EXPECT_EQ(old, 1);
    EXPECT_EQ(fresh, 1);
}

// A list the field has replaced lives while a thread still holds it; once the thread has moved
// on (here: dispatched the field, now empty, again), the next change of any field frees it.
TEST(Event, AReplacedListGoesAtTheFirstChangeAfterTheLastThreadMovedOn) {
    Field f;
    Field other;
    std::weak_ptr<int> watched;
    std::atomic<int> step{0};
    std::thread sdk;
    {
        auto token = std::make_shared<int>(0);
        watched = token;
        const Callback<int> holder([token](int) {});
        f.event += holder;
        sdk = std::thread([&] {
            f.Fire(1);
            step = 1;
            while (step.load() != 2) std::this_thread::yield();
            f.Fire(2);
            step = 3;
            while (step.load() != 4) std::this_thread::yield();
        });
        while (step.load() != 1) std::this_thread::yield();
        f.event -= holder;
    }
    EXPECT_FALSE(watched.expired()) << "freed while the SDK thread holds it";
    step = 2;
    while (step.load() != 3) std::this_thread::yield();
    other.event += Callback<int>([](int) {});
    EXPECT_TRUE(watched.expired());
    step = 4;
    sdk.join();
}

// One handler list shown by field after field (a unit's handlers on each new listener), while
// a thread holds it: it is kept once, not once for each field that let it go.
TEST(Event, AListShownByManyFieldsIsKeptOnceWhileAThreadHoldsIt) {
    const Callback<int> shared([](int) {});
    Field held;
    held.event += shared;
    std::atomic<int> step{0};
    std::thread sdk([&] {
        held.Fire(1);  // this thread's slot now names the shared list
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
    });
    while (step.load() != 1) std::this_thread::yield();
    const std::size_t before = detail::ThreadSnapshots::KeptLists();
    for (int i = 0; i < 200; ++i) {
        Field passing;
        passing.event += shared;
    }
    held.event -= shared;
    EXPECT_LE(detail::ThreadSnapshots::KeptLists(), before + 1);
    step = 2;
    sdk.join();
}

// A thread that ends lets go of the lists it kept.
TEST(Event, AThreadThatEndsLetsGoOfItsLists) {
    Field f;
    std::weak_ptr<int> watched;
    {
        auto token = std::make_shared<int>(0);
        watched = token;
        const Callback<int> holder([token](int) {});
        f.event += holder;
        std::thread([&] { f.Fire(1); }).join();
        f.event -= holder;
    }
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace store

#include "storelayer/platform/AtomicSharedPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace store {
namespace {

// Counts the values alive, so that a test sees every value freed once nothing holds it.
struct Value {
    explicit Value(long n, std::atomic<long>& live) : number(n), alive(live) { ++alive; }
    ~Value() { --alive; }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    const long number;
    std::atomic<long>& alive;
};

TEST(AtomicSharedPtr, LoadStoreAndCompareExchangeOnOneThread) {
    std::atomic<long> live{0};
    {
        AtomicSharedPtr<const Value> field;
        EXPECT_EQ(field.Load(), nullptr);

        std::shared_ptr<const Value> expected;  // empty matches empty
        auto first = std::make_shared<const Value>(1, live);
        EXPECT_TRUE(field.CompareExchange(expected, first));
        EXPECT_EQ(field.Load(), first);

        auto stale = std::make_shared<const Value>(9, live);
        EXPECT_FALSE(field.CompareExchange(stale, std::make_shared<const Value>(2, live)));
        EXPECT_EQ(stale, first);  // a failed exchange reads the current value back

        // More values than the field has nodes: retired ones are freed and their nodes reused.
        for (long n = 10; n < 20; ++n) field.Store(std::make_shared<const Value>(n, live));
        EXPECT_EQ(field.Load()->number, 19);
        first.reset();
        stale.reset();
        EXPECT_EQ(live.load(), 1);  // only the value the field holds

        field.Store(nullptr);
        EXPECT_EQ(field.Load(), nullptr);
        EXPECT_EQ(live.load(), 0);
        field.Store(std::make_shared<const Value>(30, live));
    }
    EXPECT_EQ(live.load(), 0);  // the field frees what it held
}

// Writers count up by compare-and-swap while readers load without pause: no increment is
// lost, a reader never sees a value go back or vanish, and every value is freed at the end.
// The point of the test under ThreadSanitizer and AddressSanitizer.
TEST(AtomicSharedPtr, ConcurrentReadersAndWritersLoseNothingAndFreeEverything) {
    std::atomic<long> live{0};
    constexpr int kReaders = 6;
    constexpr int kWriters = 3;
    constexpr long kEach = 3000;
    {
        AtomicSharedPtr<const Value> field(std::make_shared<const Value>(0, live));
        std::atomic<bool> stop{false};
        std::atomic<long> backwards{0};
        std::atomic<long> loads{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r) {
            readers.emplace_back([&] {
                long last = 0;
                while (!stop.load()) {
                    const auto value = field.Load();
                    if (!value || value->number < last) ++backwards;
                    if (value) last = value->number;
                    ++loads;
                }
            });
        }
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&] {
                for (long i = 0; i < kEach; ++i) {
                    auto current = field.Load();
                    while (!field.CompareExchange(
                        current, std::make_shared<const Value>(current->number + 1, live))) {
                    }
                }
            });
        }
        for (auto& writer : writers) writer.join();
        stop = true;
        for (auto& reader : readers) reader.join();

        EXPECT_EQ(field.Load()->number, kWriters * kEach);
        EXPECT_EQ(backwards.load(), 0);
        EXPECT_GT(loads.load(), 0);
        EXPECT_EQ(live.load(), 1);
    }
    EXPECT_EQ(live.load(), 0);
}

}  // namespace
}  // namespace store

#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace store {
namespace {

TEST(MainThreadQueue, RunsPostedWorkOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread producer([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    producer.join();
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, AThrowingItemDoesNotLoseTheOthers) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([] { throw std::runtime_error("first"); });
    queue.Post([&] { ++runs; });
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
}  // namespace store

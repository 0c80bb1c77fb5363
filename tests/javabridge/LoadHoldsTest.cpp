#include <gtest/gtest.h>

#include <memory>

#include "storelayer/javabridge/LoadHolds.h"

namespace store {
namespace {

// The owner stays while any load of the current round is in flight.
TEST(LoadHoldsTest, TheOwnerGoesWithTheLastLoadOfItsRound) {
    LoadHolds holds;
    auto owner = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = owner;
    const LoadHolds::Ticket first = holds.Begin(owner);
    const LoadHolds::Ticket second = holds.Begin(owner);
    owner.reset();
    holds.End(first);
    EXPECT_FALSE(watched.expired()) << "let go while a load was in flight";
    holds.End(second);
    EXPECT_TRUE(watched.expired());
    holds.End(second);  // a load ends once: a second end takes nothing from a later load
    owner = std::make_shared<int>(2);
    const std::weak_ptr<int> again = owner;
    const LoadHolds::Ticket third = holds.Begin(owner);
    owner.reset();
    EXPECT_FALSE(again.expired());
    // The count was not taken below zero by the late end: one end lets the next owner go.
    holds.End(third);
    EXPECT_TRUE(again.expired()) << "a late end with no load in flight skewed the count";
}

TEST(LoadHoldsTest, ReleaseAllEndsEveryLoadAndTheirLateEndsTouchNoLaterOne) {
    LoadHolds holds;
    auto owner = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = owner;
    const LoadHolds::Ticket before = holds.Begin(owner);
    holds.Begin(owner);
    holds.ReleaseAll();
    EXPECT_EQ(watched.use_count(), 1);
    const LoadHolds::Ticket after = holds.Begin(owner);
    owner.reset();
    holds.End(before);  // a load of the released round
    EXPECT_FALSE(watched.expired()) << "an end from before ReleaseAll ended a later load";
    holds.End(after);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace store

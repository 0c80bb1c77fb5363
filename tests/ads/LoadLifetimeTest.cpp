#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"

namespace store::testing {
namespace {

using desktop::StoreSimulator;

// A load in flight keeps its unit alive, with nobody else holding it, until the load has
// ended; then nothing of it keeps the unit.
class LoadLifetimeTest : public AdUnitTest, public ::testing::WithParamInterface<AdUnitKind> {};

TEST_P(LoadLifetimeTest, ALoadKeepsItsUnitUntilItsFailureEvent) {
    CreateManager();
    StoreSimulator::AnswerAdNoFill(GetParam().simKind, 40218, "no fill", 200);
    std::weak_ptr<ADBridge> unit;
    {
        const auto owned = GetParam().make("id");
        owned->LoadAD("id");
        unit = owned;
    }
    AwaitUi();
    EXPECT_FALSE(unit.expired());
    DeliverFor(100);
    EXPECT_FALSE(unit.expired());
    DeliverFor(200);
    EXPECT_TRUE(unit.expired());
}

TEST_P(LoadLifetimeTest, TwoLoadsInFlightKeepTheUnitUntilTheLaterEnds) {
    CreateManager();
    StoreSimulator::AnswerAdNoFill(GetParam().simKind, 40218, "no fill", 200);
    std::weak_ptr<ADBridge> unit;
    {
        const auto owned = GetParam().make("id");
        owned->LoadAD("id");  // fails at 200
        DeliverFor(100);
        owned->LoadAD("id");  // fails at 300
        unit = owned;
    }
    DeliverFor(150);
    EXPECT_FALSE(unit.expired()) << "the first load's end let go of the second's unit";
    DeliverFor(100);
    EXPECT_TRUE(unit.expired());
}

TEST_P(LoadLifetimeTest, DestroyLetsGoOfTheLoadsInFlight) {
    CreateManager();
    StoreSimulator::AnswerAdFill(GetParam().simKind, 200, "show@0");
    std::weak_ptr<ADBridge> unit;
    {
        const auto owned = GetParam().make("id");
        owned->LoadAD("id");
        owned->LoadAD("id");
        owned->DestroyAD();
        unit = owned;
    }
    AwaitUi();
    EXPECT_TRUE(unit.expired());
    DeliverFor(1000);  // the store owes nothing after the destroy
    EXPECT_TRUE(StoreSimulator::Deliveries().empty());
}

// A ready ad whose show the SDK refuses owes no more events: the refusal ends the loads, as a
// destroy does, so nothing keeps the unit.
TEST_P(LoadLifetimeTest, ARefusedShowLetsGoOfTheLoadsInFlight) {
    CreateManager();
    StoreSimulator::AnswerAdFill(GetParam().simKind, 200, "show@0");
    std::weak_ptr<ADBridge> unit;
    {
        const auto owned = GetParam().make("id");
        owned->LoadAD("id");
        DeliverFor(300);  // ready
        StoreSimulator::FailNextCall("ShowAD", "show refused");
        owned->ShowAD();
        unit = owned;
    }
    AwaitUi();
    EXPECT_EQ(host_->Log().Count(GetParam().name + ".ShowAD failed: show refused"), 1u);
    EXPECT_TRUE(unit.expired());
}

// A load whose LoadAD call the bridge refuses owes no events: it ends at once, without waiting
// for Java to collect the runnable that carried it.
TEST_P(LoadLifetimeTest, ARefusedLoadCallLetsGoOfItsUnit) {
    CreateManager();
    std::weak_ptr<ADBridge> unit;
    {
        const auto owned = GetParam().make("id");
        StoreSimulator::FailNextCall("LoadAD", "load refused");
        owned->LoadAD("id");
        unit = owned;
    }
    AwaitUi();
    EXPECT_EQ(host_->Log().Count(GetParam().name + ".LoadAD failed: load refused"), 1u);
    EXPECT_TRUE(unit.expired());
}

INSTANTIATE_TEST_SUITE_P(AllUnits, LoadLifetimeTest, ::testing::ValuesIn(AllAdUnitKinds()),
                         KindName);

}  // namespace
}  // namespace store::testing

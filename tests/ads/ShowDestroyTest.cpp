/*
 * Checks how ShowAD and DestroyAD travel from a unit to its Java bridge object, alone and mixed
 * with loads. Requests are posted to the UI thread and run there in the order they were made,
 * against one bridge object per unit. A failure is logged whether it happens while posting or
 * later inside Java, and later calls still go through. The tests read the simulator's records
 * after AwaitUi, except where posting itself fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"

namespace store::testing {
namespace {

class ShowDestroyTest : public AdUnitTest, public ::testing::WithParamInterface<AdUnitKind> {};

// The unit does not check for a loaded ad: the show is passed on and the decision is left to the
// Java side.
TEST_P(ShowDestroyTest, ShowWithoutALoadStillReachesTheBridge) {
    CreateManager();
    const auto unit = GetParam().make("id");
    unit->ShowAD();
    AwaitUi();

    const auto calls = CallsOn(GetParam().bridgeClass);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "ShowAD");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[0].thread, "android-ui");
}

TEST_P(ShowDestroyTest, CallsRunOnTheUiThreadInTheOrderTheyWereMade) {
    CreateManager();
    const auto unit = GetParam().make("id");
    {
        UiThreadBlock block(activity_);  // everything below is queued, none runs inline
        unit->LoadAD("id");
        unit->ShowAD();
        unit->ShowAD();
        unit->DestroyAD();
    }
    AwaitUi();

    const auto calls = CallsOn(GetParam().bridgeClass);
    EXPECT_EQ(Methods(calls),
              (std::vector<std::string>{"LoadAD", "ShowAD", "ShowAD", "DestroyAD"}));
    for (const auto& call : calls) EXPECT_EQ(call.thread, "android-ui");
}

// Destroying ends the ad but not the bridge object, so a unit can be loaded again without being
// rebuilt.
TEST_P(ShowDestroyTest, AfterDestroyTheSameBridgeObjectLoadsAgain) {
    CreateManager();
    const auto unit = GetParam().make("id");
    unit->LoadAD("id");
    unit->DestroyAD();
    unit->LoadAD("id");
    AwaitUi();

    const auto calls = CallsOn(GetParam().bridgeClass);
    ASSERT_EQ(Methods(calls), (std::vector<std::string>{"LoadAD", "DestroyAD", "LoadAD"}));
    // target identifies the Java object of a call. Without this check, the two comparisons below
    // would also hold if the targets were all empty.
    EXPECT_FALSE(calls[0].target.empty());
    EXPECT_EQ(calls[1].target, calls[0].target);
    EXPECT_EQ(calls[2].target, calls[0].target);
}

TEST_P(ShowDestroyTest, EachUnitDrivesABridgeObjectOfItsOwn) {
    CreateManager();
    const auto first = GetParam().make("id");
    const auto second = GetParam().make("id");
    first->ShowAD();
    second->ShowAD();
    AwaitUi();

    const auto calls = CallsOn(GetParam().bridgeClass);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].target, calls[1].target);
}

// A Java exception escaping a runnable on the UI thread would end the app on Android: each
// posted bridge call logs its failure instead, and the UI thread goes on.
TEST_P(ShowDestroyTest, AJavaFailureOnTheUiThreadIsLoggedAndTheThreadGoesOn) {
    CreateManager();
    const auto unit = GetParam().make("id");
    const std::vector<std::string> methods = {"LoadAD", "ShowAD", "DestroyAD"};
    // Arms one failure per method name, so the first ShowAD fails and the second one goes through.
    for (const auto& method : methods)
        desktop::StoreSimulator::FailNextCall(method, "bridge broke");
    unit->LoadAD("id");
    unit->ShowAD();
    unit->DestroyAD();
    // Comes after three failed calls and shows that the UI thread still runs what is queued behind
    // them.
    unit->ShowAD();
    AwaitUi();

    std::vector<std::string> expected;
    for (const auto& method : methods)
        expected.push_back(GetParam().name + "." + method + " failed: bridge broke");
    std::vector<std::string> failures;
    // The filter is needed because the native template, loaded here without a position, also
    // writes an error line about that.
    for (const auto& line : host_->Log().Texts(LogLevel::Error))
        if (line.find(" failed: ") != std::string::npos) failures.push_back(line);
    EXPECT_EQ(failures, expected);
    // Failed calls are recorded too, so all four appear, in the order they were made.
    EXPECT_EQ(Methods(CallsOn(GetParam().bridgeClass)),
              (std::vector<std::string>{"LoadAD", "ShowAD", "DestroyAD", "ShowAD"}));
}

// Nothing reaches the caller: each request that cannot be posted is one error line.
TEST_P(ShowDestroyTest, ShowAndDestroyWithoutAManagerAreErrorLines) {
    const auto unit = GetParam().make("id");
    EXPECT_NO_THROW(unit->ShowAD());
    EXPECT_NO_THROW(unit->DestroyAD());
    const std::string reason = UiThreadPort::kNoOwner;
    // No wait is needed: without a manager nothing can be posted, and the error lines are written
    // during the calls themselves.
    EXPECT_EQ(host_->Log().Texts(LogLevel::Error),
              (std::vector<std::string>{GetParam().name + ".ShowAD failed: " + reason,
                                        GetParam().name + ".DestroyAD failed: " + reason}));
}

INSTANTIATE_TEST_SUITE_P(AllUnits, ShowDestroyTest, ::testing::ValuesIn(AllAdUnitKinds()),
                         KindName);

}  // namespace
}  // namespace store::testing

/*
 * Makes loads fail in different ways and checks that the failure ends in the log and not in the
 * caller. LoadErrorTest runs four causes through one helper, ExpectLoadFailure, which knows the
 * two styles of reporting: a start line plus a warning with stack trace, or a single error line.
 * RefusalTest covers the interstitial, interstitial video and rewarded units, which turn a request
 * down by themselves when fetchTimeout leaves no open window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"
#include "storelayer/platform/java/JavaError.h"

namespace store::testing {
namespace {

class LoadErrorTest : public AdUnitTest, public ::testing::WithParamInterface<AdUnitKind> {
  protected:
    // Chooses the branch in ExpectLoadFailure and whether a test goes on to inspect the warning.
    // StartLine and WarningPrefix are meaningful only when this is true, because they treat each
    // kind other than SplashAD as the native template.
    bool CatchesLoadErrors() const {
        return GetParam().name == "SplashAD" || GetParam().name == "NativeTemplateAD";
    }
    // The info line a guarded load writes first, and the prefix of its warning.
    std::string StartLine() const {
        return GetParam().name == "SplashAD" ? "SplashAD:LoadAD  开始构建"
                                             : "NativeTmeplate:LoadAD  开始构建";
    }
    // Matched letter by letter, and the spelling is not that of StartLine: the splash unit starts
    // with "SplashAD" but warns with "SplashAd".
    std::string WarningPrefix() const {
        return GetParam().name == "SplashAD" ? "SplashAd Error: " : "NativeTmeplate AD Error: ";
    }

    // Runs a load that fails with `message` after the throttle renewal, and checks that the
    // guarded units log it as their warning (message, line feed, stack trace) and the others as
    // one error line; none throws.
    void ExpectLoadFailure(ADBridge& unit, const std::string& message) {
        if (!CatchesLoadErrors()) {
            EXPECT_NO_THROW(unit.LoadAD("id"));
            // Texts without a level covers the whole log, so this also rules out a start line or a
            // warning from these units.
            EXPECT_EQ(host_->Log().Texts(),
                      std::vector<std::string>{GetParam().name + ".LoadAD failed: " + message});
            EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
        } else {
            EXPECT_NO_THROW(unit.LoadAD("id"));
            const auto warnings = Lines(LogLevel::Warning);
            // A fatal assertion leaves only this helper, not the calling test. The tests therefore
            // read the warning again with at(0), which throws if there is none.
            ASSERT_EQ(warnings.size(), 1u);
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test.
            EXPECT_EQ(warnings[0].rfind(WarningPrefix(), 0), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find('\n'), std::string::npos);
            EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{StartLine()});
        }
        // The window is closed although the load failed, which shows that the throttle was renewed
        // before the error arose.
        EXPECT_FALSE(unit.IsCanLoadAD());
        // Waits for the UI thread first, so that a bridge call still in the queue would be seen by
        // the check below.
        AwaitUi();
        EXPECT_TRUE(CallsOn(GetParam().bridgeClass).empty());
    }
};

TEST_P(LoadErrorTest, WithoutAManagerTheLoadFailsAfterRenewingTheThrottle) {
    ASSERT_EQ(VivoSDKManager::TryInstance(), nullptr);
    const auto unit = GetParam().make("id");
    ExpectLoadFailure(*unit, UiThreadPort::kNoOwner);
    if (CatchesLoadErrors()) {
        std::string message;
        std::string trace;
        // Provokes the manager's own error here to obtain the expected message and trace. If
        // Instance did not throw, both strings would stay empty and the comparison below would
        // fail.
        try {
            VivoSDKManager::Instance();
        } catch (const std::logic_error& error) {
            message = error.what();
            trace = StackTraceOf(error);
        }
        EXPECT_EQ(Lines(LogLevel::Warning).at(0), WarningPrefix() + message + "\n" + trace);
    }
}

TEST_P(LoadErrorTest, AFailingRunOnUiThreadCarriesTheJavaStackTrace) {
    CreateManager();
    // The next runOnUiThread throws IllegalStateException.
    Device().CallStatic("failNextRunOnUiThread", {"runOnUiThread refused"});
    const auto unit = GetParam().make("id");
    ExpectLoadFailure(*unit, "runOnUiThread refused");
    if (CatchesLoadErrors()) {
        const std::string warning = Lines(LogLevel::Warning).at(0);
        // The message must be followed directly by the line feed, with the Java trace after it.
        EXPECT_EQ(warning.rfind(WarningPrefix() + "runOnUiThread refused\n", 0), 0u) << warning;
        EXPECT_NE(warning.find("java.lang.IllegalStateException"), std::string::npos);
        EXPECT_NE(warning.find("at android.app.Activity.runOnUiThread"), std::string::npos);
    }
}

TEST_P(LoadErrorTest, AnAbsentActivityIsAnErrorOfTheRequest) {
    // The manager exists but has no activity. The error arises while the request is made, so
    // nothing is queued and the same helper applies.
    CreateManager().CurrentActivity.Reset();
    const auto unit = GetParam().make("id");
    ExpectLoadFailure(*unit, "CurrentActivity is null");
}

TEST_P(LoadErrorTest, AUnitThatIsNotSharedOwnedFailsLikeAnyOtherError) {
    CreateManager();
    // A posted load holds shared ownership of its unit. An object held by a unique_ptr has no
    // control block to share, so obtaining that ownership throws std::bad_weak_ptr.
    const std::unique_ptr<ADBridge> unit = GetParam().makeUnshared("id");
    // The text of what() is up to the standard library, so it is taken from a fresh exception
    // instead of being written out.
    ExpectLoadFailure(*unit, std::bad_weak_ptr().what());
    // ShowAD reports with the plain error line for each kind, including those that turn load
    // errors into warnings.
    EXPECT_NO_THROW(unit->ShowAD());
    EXPECT_EQ(host_->Log().Count(GetParam().name + ".ShowAD failed: " + std::bad_weak_ptr().what()),
              1u);
}

INSTANTIATE_TEST_SUITE_P(AllUnits, LoadErrorTest, ::testing::ValuesIn(AllAdUnitKinds()), KindName);

// The interstitial and rewarded units refuse a request whose window is already over, which after
// the renewal means a non-positive fetchTimeout.
struct Refusal {
    AdUnitKind kind;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the kind's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.kind.name;
}

// GoogleTest requires parameter names to be unique within a suite and made of letters, digits or
// underscores.
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& param) {
    return param.param.kind.name;
}

class RefusalTest : public AdUnitTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, NonPositiveFetchTimeoutsRefuseEveryRequestWithTheUnitsText) {
    CreateManager();
    const auto unit = GetParam().kind.make("id");
    for (const std::int32_t timeout : {0, -1, -3000}) {
        unit->fetchTimeout = timeout;
        unit->LoadAD("id");
        unit->LoadAD();
        // With a timeout of zero or less, the window is over the moment it opens, so the unit may
        // load again at once.
        EXPECT_TRUE(unit->IsCanLoadAD());
    }
    AwaitUi();
    EXPECT_TRUE(CallsOn(GetParam().kind.bridgeClass).empty());
    // Three timeouts with two loads each give six refusals. The load without an id is refused
    // once, not once per renewal.
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>(6, GetParam().text));
    EXPECT_EQ(host_->Log().Texts().size(), 6u);
}

// No manager is created, so going past the window check would log the missing owner instead of the
// refusal text.
TEST_P(RefusalTest, TheRefusalComesBeforeTheManagerIsNeeded) {
    const auto unit = GetParam().kind.make("id");
    unit->fetchTimeout = 0;
    EXPECT_NO_THROW(unit->LoadAD("id"));
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{GetParam().text});
}

INSTANTIATE_TEST_SUITE_P(
    Units, RefusalTest,
    ::testing::Values(Refusal{KindOf<InterstitialAD>("InterstitialAD", "InterstitialADShowBridge",
                                                     desktop::SimAdKind::Interstitial),
                              "InterstitialAD LoadAD timeout postId is null or empty`"},
                      Refusal{KindOf<InterstitialVideoAD>("InterstitialVideoAD",
                                                          "InterstitialVideoADShowBridge",
                                                          desktop::SimAdKind::InterstitialVideo),
                              "InterstitialVideoAD Timeout LoadAD postId is null or empty"},
                      Refusal{KindOf<RewardVideoAD>("RewardVideoAD", "RewardVideoADShowBridge",
                                                    desktop::SimAdKind::RewardVideo),
                              "RewardVideoAD Timeout LoadAD postId is null or empty"}),
    RefusalName);

}  // namespace
}  // namespace store::testing

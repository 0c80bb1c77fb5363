/*
 * Drives each ad unit's LoadAD against the store simulator and compares the recorded bridge call
 * with the argument list and Java types of its kind. A load is queued for the Android UI thread,
 * so the tests call AwaitUi before they read CallsOn. The parameterized suite covers what the
 * kinds share: argument order, choice of post id, and loading while the throttle window is open.
 * Two smaller suites add the splash unit's public postId field and the native template's ad
 * position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"

namespace store::testing {
namespace {

constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kString = "java.lang.String";
constexpr const char* kSplashListener =
    "com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener";
constexpr const char* kBannerListener =
    "com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener";
constexpr const char* kInterstitialListener =
    "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener";
constexpr const char* kRewardListener =
    "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener";
constexpr const char* kNativeListener =
    "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener";

struct Screen {
    const char* name;
    int width;
    int height;
    bool landscape;
};
// The square screen fixes the boundary of the orientation test: at 1500 x 1500 the load must still
// report portrait, so landscape means strictly wider than tall.
const Screen kScreens[] = {
    {"portrait", 1080, 2340, false},
    {"landscape", 2340, 1080, true},
    {"square", 1500, 1500, false},
};

// What a unit's "LoadAD" must reach Java as: values as the simulator writes them, and the declared
// Java types.
struct JavaCall {
    std::vector<std::string> args;
    std::vector<std::string> types;
};

// The activity comes first, the post id second and the listener proxy last for each kind; what
// lies between differs. Orientation travels as int "2" or "1" for the splash unit, as a boolean
// for the banner and the native template, and not at all for the others. A kind name that matches
// no branch gets the native template's list, so a new kind needs a branch of its own.
JavaCall ExpectedLoad(const std::string& kind, const std::string& postId, bool landscape) {
    // Must equal the fetchTimeout that the parameterized test sets. It differs from the default of
    // 3000, so a unit that sent the default would be noticed.
    const std::string timeout = "4500";
    if (kind == "SplashAD") {
        return {{kActivity, postId, timeout, landscape ? "2" : "1", "proxy"},
                {kActivity, kString, "int", "int", kSplashListener}};
    }
    if (kind == "BannerAD") {
        return {{kActivity, postId, timeout, landscape ? "true" : "false", "proxy"},
                {kActivity, kString, "int", "boolean", kBannerListener}};
    }
    if (kind == "InterstitialAD" || kind == "InterstitialVideoAD") {
        return {{kActivity, postId, timeout, "proxy"},
                {kActivity, kString, "int", kInterstitialListener}};
    }
    if (kind == "RewardVideoAD") {
        // This boolean is the mute flag, which a new unit sends as false. It does not follow the
        // orientation and stays "false" on the landscape screen too.
        return {{kActivity, postId, timeout, "false", "proxy"},
                {kActivity, kString, "int", "boolean", kRewardListener}};
    }
    // The native template: policy, position (none set yet), orientation, then the time-out.
    return {{kActivity, postId, "1", "null", landscape ? "true" : "false", timeout, "proxy"},
            {kActivity, kString, "int", "int[]", "boolean", "int", kNativeListener}};
}

class LoadArgumentsTest : public AdUnitTest, public ::testing::WithParamInterface<AdUnitKind> {};

TEST_P(LoadArgumentsTest, LoadReachesTheBridgeWithTheJavaArgumentsOfItsKind) {
    CreateManager();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // Drops the calls of the previous screen; otherwise the count of one below would fail from
        // the second round on.
        desktop::StoreSimulator::Reset();
        // The size has to be set before LoadAD, because the orientation is taken when the request
        // is made and not when the UI thread runs it.
        host_->Application().SetScreenSize(screen.width, screen.height);
        // The constructor gets a different id from the one given to LoadAD, so the comparison also
        // proves that the explicit id wins.
        const auto unit = GetParam().make("a1b2c3d4e5f60718293a4b5c6d7e8f90");
        unit->fetchTimeout = 4500;
        unit->LoadAD("0123456789abcdef0123456789abcdef");
        AwaitUi();

        const auto calls = CallsOn(GetParam().bridgeClass);
        // A fatal assertion, because the lines below index calls[0], which is undefined behaviour
        // on an empty vector.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, "LoadAD");
        EXPECT_EQ(calls[0].thread, "android-ui");
        const JavaCall expected =
            ExpectedLoad(GetParam().name, "0123456789abcdef0123456789abcdef", screen.landscape);
        EXPECT_EQ(calls[0].args, expected.args);
        EXPECT_EQ(calls[0].argTypes, expected.types);
    }
}

// Each load sends its own id, also when loads of different ids follow one another (the
// unit hands out the previous load's text, and its Java String, again only while it matches).
TEST_P(LoadArgumentsTest, LoadWithoutAnIdSendsTheConstructorsIdAndAnEmptyIdGoesAsIs) {
    CreateManager();
    const auto unit = GetParam().make("5f0a1b2c3d4e5f60718293a4b5c6d7e8");
    unit->LoadAD();
    // An empty id counts as given: it is sent as "" and not replaced by the constructor's id.
    unit->LoadAD("");
    unit->LoadAD("00000000000000000000000000000001");
    // The repeated id takes the path where the previous text matches and may be reused; the
    // different id on the next line must not get that text.
    unit->LoadAD("00000000000000000000000000000001");
    // Mixes Chinese characters with one beyond 16 bits, which a Java String holds as a surrogate
    // pair, so a faulty conversion would change the text.
    unit->LoadAD("广告位 🎵 1");
    // Shows that the explicit ids above did not overwrite the id the unit was built with.
    unit->LoadAD();
    AwaitUi();

    std::vector<std::string> ids;
    // Index 1 is the post id for each kind, see ExpectedLoad. Using at() makes a call with too few
    // arguments throw instead of reading out of bounds.
    for (const auto& call : CallsOn(GetParam().bridgeClass)) ids.push_back(call.args.at(1));
    EXPECT_EQ(ids, (std::vector<std::string>{"5f0a1b2c3d4e5f60718293a4b5c6d7e8", "",
                                             "00000000000000000000000000000001",
                                             "00000000000000000000000000000001", "广告位 🎵 1",
                                             "5f0a1b2c3d4e5f60718293a4b5c6d7e8"}));
}

// The throttle only informs the caller: IsCanLoadAD turns false after the first request, yet a
// second LoadAD made at once still reaches Java.
TEST_P(LoadArgumentsTest, InsideTheWindowTheUnitStillLoads) {
    CreateManager();
    const auto unit = GetParam().make("id");
    unit->LoadAD();
    EXPECT_FALSE(unit->IsCanLoadAD());
    unit->LoadAD();
    AwaitUi();
    EXPECT_EQ(Methods(CallsOn(GetParam().bridgeClass)),
              (std::vector<std::string>{"LoadAD", "LoadAD"}));
}

INSTANTIATE_TEST_SUITE_P(AllUnits, LoadArgumentsTest, ::testing::ValuesIn(AllAdUnitKinds()),
                         KindName);

using SplashLoadTest = AdUnitTest;

// LoadAD without an id reads postId at the time of the call, so assigning the field replaces the
// constructor's id. An explicit id takes precedence over the field.
TEST_F(SplashLoadTest, LoadWithoutAnIdSendsThePublicPostIdField) {
    CreateManager();
    const auto splash = std::make_shared<SplashAD>("5f0a1b2c3d4e5f60718293a4b5c6d7e8");
    splash->postId = "ffffffffffffffffffffffffffffffff";
    splash->LoadAD();
    splash->LoadAD("0000000000000000000000000000000a");
    AwaitUi();

    const auto calls = CallsOn("SplashADBridge");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args.at(1), "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(calls[1].args.at(1), "0000000000000000000000000000000a");
    // One start line per load. The load without an id must not write it twice, although it renews
    // the throttle twice.
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"SplashAD:LoadAD  开始构建", "SplashAD:LoadAD  开始构建"}));
}

using NativeTemplateLoadTest = AdUnitTest;

// A missing position is reported but does not stop the load: Java receives null in the int[] slot
// at index 3.
TEST_F(NativeTemplateLoadTest, WithoutAPositionTheLoadGoesOnAfterTheErrorLine) {
    CreateManager();
    const auto native = std::make_shared<NativeTemplateAD>("id");
    native->LoadAD("id");
    AwaitUi();

    // Compares the whole log in order, so the start line must come before the error and no further
    // line may appear.
    EXPECT_EQ(
        host_->Log().Texts(),
        (std::vector<std::string>{"NativeTmeplate:LoadAD  开始构建",
                                  "原生模板广告，必须在LoadAD 前调用SetTargetPos，提供广告位置"}));
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
    const auto calls = CallsOn("NativeTemplateADShowBridge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(3), "null");
}

TEST_F(NativeTemplateLoadTest, PositionsOfEveryLengthAreSentAsTheyAre) {
    CreateManager();
    const auto native = std::make_shared<NativeTemplateAD>("id");
    struct Case {
        std::vector<std::int32_t> frame;
        const char* sent;
        bool positionError;
    };
    // The error depends on the length alone: three values or none are reported, four or five are
    // not, and the negative -5 passes unchanged. In each case the array is sent whole, neither
    // padded nor cut.
    const Case cases[] = {
        {{100, 200, 600, 300}, "[100, 200, 600, 300]", false},
        {{7, 8, 9}, "[7, 8, 9]", true},
        {{}, "[]", true},
        {{-5, 0, 1, 2, 3}, "[-5, 0, 1, 2, 3]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // One unit serves all the cases, so both the recorded calls and the log must be emptied
        // before each load for the counts below to hold.
        desktop::StoreSimulator::Reset();
        host_->Log().Clear();
        // Writes the field directly, since SetTargetPos stores frames of four values and could not
        // produce the other lengths.
        native->adPos.Store(std::make_shared<const NativeTemplateAD::AdPosition>(c.frame));
        native->LoadAD("id");
        AwaitUi();

        EXPECT_EQ(Lines(LogLevel::Error).size(), c.positionError ? 1u : 0u);
        const auto calls = CallsOn("NativeTemplateADShowBridge");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args.at(3), c.sent);
        EXPECT_EQ(calls[0].argTypes.at(3), "int[]");
    }
}

}  // namespace
}  // namespace store::testing

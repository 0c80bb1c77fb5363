#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "desktop/jvm/EmbeddedJvm.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/platform/java/Java.h"
#include "storelayer/platform/java/JavaVM.h"
#include "tests/launch/LaunchFixture.h"

namespace store::testing {
namespace {

constexpr std::string_view kAdvice =
    ". Add the store's Java bridge (package com.my.vivos.sdk.bridge, with these classes and "
    "methods) to the app; the ad units of missing bridge classes are not created";

// One ad unit field of the manager and the request that needs it.
struct UnitField {
    std::string_view bridgeClass;
    const char* field;
    std::shared_ptr<ADBridge> (*held)(VivoSDKManager&);
    void (*request)(VivoSDKManager&);
};

const std::vector<UnitField>& UnitFields() {
    static const std::vector<UnitField> fields = {
        {storebridge::kSplashAD, "AD_SplashAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_SplashAD; },
         [](VivoSDKManager& m) { m.ShowSplash(); }},
        {storebridge::kBannerAD, "AD_BannerAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_BannerAD; },
         [](VivoSDKManager& m) { m.ShowBanner(); }},
        {storebridge::kInterstitialAD, "AD_InterstitialAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_InterstitialAD; },
         [](VivoSDKManager& m) { m.ShowInterstitial(); }},
        {storebridge::kInterstitialVideoAD, "AD_InterstitialVideoAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_InterstitialVideoAD; },
         [](VivoSDKManager& m) {
             m.intervalTime = 8.0f;
             m.ShowInterstitialVideoAD();
         }},
        {storebridge::kRewardVideoAD, "AD_RewardVideoAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_RewardVideoAD; },
         [](VivoSDKManager& m) { m.ShowRewardVideo(Callback<>([] {})); }},
        {storebridge::kNativeTemplateAD, "AD_NativeTemplateAD",
         [](VivoSDKManager& m) -> std::shared_ptr<ADBridge> { return m.AD_NativeTemplateAD; },
         [](VivoSDKManager& m) { m.ShowNativeAD_A(); }},
    };
    return fields;
}

std::string NotCreated(const char* field) {
    return std::string("VivoSDKManager.") + field + " is not created yet";
}

// The app as built without some of the store's bridge classes: the bridge is bound to a class
// loader that cannot find them (test code only; the JVM's class path stays whole, so Java's own
// classes are unaffected). The bridge goes back to the system loader after each test.
class MissingBridgeClassesTest : public LaunchTest {
  protected:
    void TearDown() override {
        LaunchTest::TearDown();
        const JObjectRef system =
            JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
        java::Initialize(desktop::EmbeddedJvm::Start(), system.Get());
    }

    static void HideClasses(const std::vector<std::string_view>& names) {
        std::string list;
        for (const auto name : names) list.append(list.empty() ? "" : ",").append(name);
        const JObjectRef system =
            JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
        const JObjectRef hiding =
            JObjectRef::New("com.storelayer.tests.HidingClassLoader", {system, list});
        java::Initialize(desktop::EmbeddedJvm::Start(), hiding.Get());
    }

    // A first launch through consent: the gate waits, the player allows, the game goes on to
    // its splash screen.
    void LaunchThroughConsent() {
        Launch();
        Stack().Step();
        Tap("Privacy/Main/Allow");
        Stack().RunFor(3.0);
    }

    std::size_t StartUpLines() const { return LinesStartingWith("Store bridge incomplete").size(); }
};

// Without any of the six ad bridge classes, the launch through consent runs on: one line names
// them all and what to add, no unit is made, each request names its field, and the frames go
// on.
TEST_F(MissingBridgeClassesTest, WithoutEveryAdBridgeTheLaunchRunsOnAndSaysWhatIsMissing) {
    std::vector<std::string_view> hidden;
    for (const auto& unit : UnitFields()) hidden.push_back(unit.bridgeClass);
    HideClasses(hidden);
    EXPECT_NO_THROW(LaunchThroughConsent());

    std::string expected = "Store bridge incomplete, missing: ";
    for (std::size_t i = 0; i < hidden.size(); ++i)
        expected.append(i ? ", " : "").append(hidden[i]);
    EXPECT_EQ(Lines(expected + std::string(kAdvice)), 1u);
    EXPECT_EQ(StartUpLines(), 1u);
    EXPECT_EQ(Lines(NotCreated("AD_SplashAD")), 1u);  // the gate's hand-over asked for the splash

    VivoSDKManager& manager = Manager();
    for (const auto& unit : UnitFields()) {
        SCOPED_TRACE(unit.field);
        EXPECT_EQ(unit.held(manager), nullptr);
        const std::size_t before = Lines(NotCreated(unit.field));
        EXPECT_NO_THROW(unit.request(manager));
        EXPECT_EQ(Lines(NotCreated(unit.field)), before + 1);
    }
    EXPECT_NO_THROW(manager.InitSDK());  // again: the classes were named once
    EXPECT_EQ(StartUpLines(), 1u);
    EXPECT_TRUE(Stack().Step());
}

// One class missing at a time (one app process each, as the start-up check runs once per
// process): only its unit stays absent, named at start-up and at each request; the other five
// are made.
class OneMissingBridgeTest : public MissingBridgeClassesTest,
                             public ::testing::WithParamInterface<std::size_t> {};

TEST_P(OneMissingBridgeTest, OnlyItsUnitIsAbsent) {
    const UnitField& missing = UnitFields().at(GetParam());
    HideClasses({missing.bridgeClass});
    StoreConsent(1);
    EXPECT_NO_THROW(Launch());
    EXPECT_NO_THROW(Stack().RunFor(3.0));
    VivoSDKManager& manager = Manager();
    EXPECT_EQ(Lines("Store bridge incomplete, missing: " + std::string(missing.bridgeClass) +
                    std::string(kAdvice)),
              1u);
    EXPECT_EQ(StartUpLines(), 1u);
    for (const auto& unit : UnitFields()) {
        SCOPED_TRACE(unit.field);
        EXPECT_EQ(unit.held(manager) == nullptr, unit.field == missing.field);
    }
    const std::size_t before = Lines(NotCreated(missing.field));
    EXPECT_NO_THROW(missing.request(manager));
    EXPECT_EQ(Lines(NotCreated(missing.field)), before + 1);
    EXPECT_TRUE(Stack().Step());
}

INSTANTIATE_TEST_SUITE_P(EachAdBridge, OneMissingBridgeTest, ::testing::Range<std::size_t>(0, 6),
                         [](const auto& param) {
                             return std::string(UnitFields().at(param.param).field);
                         });

}  // namespace
}  // namespace store::testing

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/runtime/RecordingHostGame.h"
#include "tests/launch/LaunchFixture.h"

namespace store::testing {
namespace {

using desktop::OpenScreenCall;
using desktop::StoreSimulator;
using Calls = std::vector<std::string>;

const Calls kSdkStart = {"VivoSDKInitializer.InitBaseSDK_NoLogin", "VivoSDKInitializer.InitADSDK"};

class UIPrivacyTest : public LaunchTest {
  protected:
    std::vector<OpenScreenCall> Opened() { return Stack().Host().Game().Calls(); }
};

TEST_F(UIPrivacyTest, AFirstLaunchShowsTheConsentPanelAndCallsNothing) {
    Launch();
    Stack().RunFor(10.0);
    EXPECT_TRUE(Shown("Privacy/Main"));
    EXPECT_FALSE(Shown("Privacy/Admin"));
    EXPECT_FALSE(Shown("Privacy/Policy"));
    EXPECT_FALSE(Shown("Privacy/Notice"));
    EXPECT_TRUE(Shown("Privacy"));
    EXPECT_EQ(StoreCalls(), Calls{});
    EXPECT_EQ(Lines("VivoSDKManager.Instance.isFirstOpenPrivacy:True"), 1u);
    EXPECT_EQ(Lines("AD SDK Bridge 创建完毕"), 0u);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(StoredConsent(), std::nullopt);
}

TEST_F(UIPrivacyTest, AllowStoresConsentStartsTheSdkAndHandsOverTwoSecondsLater) {
    Launch();
    // When the game is asked for its splash screen, what has the store received already?
    Calls storeAtOpen;
    Stack().Host().Game().SetHandler([&](const OpenScreenCall&) { storeAtOpen = StoreCalls(); });
    Stack().RunFor(1.0);
    Tap("Privacy/Main/Allow");
    Stack().Step();
    const double tapped = Now();

    EXPECT_EQ(StoredConsent(), 1);
    EXPECT_EQ(Lines("Allow"), 1u);
    EXPECT_FALSE(Shown("Privacy/Main"));
    EXPECT_FALSE(Shown("Privacy/Admin"));
    EXPECT_FALSE(Shown("Privacy/Policy"));
    EXPECT_TRUE(Shown("Privacy/Notice"));
    EXPECT_EQ(StoreCalls(), kSdkStart);  // at once, in this order
    EXPECT_EQ(Lines("AD SDK Bridge 创建完毕"), 1u);
    EXPECT_LT(LineIndex("Allow"), LineIndex("AD SDK Bridge 创建完毕"));

    Stack().RunFor(1.95);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Shown("Privacy"));
    EXPECT_TRUE(Manager().isFirstOpenPrivacy);

    Stack().RunFor(0.1);
    ASSERT_EQ(Opened(), (std::vector<OpenScreenCall>{{9, std::nullopt, false}}));
    EXPECT_FALSE(Shown("Privacy"));
    EXPECT_FALSE(Manager().isFirstOpenPrivacy);
    // The splash ad was requested before the splash screen was asked for.
    EXPECT_EQ(storeAtOpen, (Calls{kSdkStart[0], kSdkStart[1], "SplashADBridge.LoadAD"}));
    ASSERT_EQ(StoreSimulator::Calls().size(), 3u);
    EXPECT_NEAR(static_cast<double>(StoreSimulator::Calls()[2].time) / 1000.0 - tapped, 2.0, 0.05);
}

TEST_F(UIPrivacyTest, NotAllowQuitsStoresNothingAndTheNextLaunchAsksAgain) {
    Launch();
    Stack().Step();
    Tap("Privacy/Main/NotAllow");
    Stack().Step();
    EXPECT_TRUE(Stack().Host().QuitRequested());
    EXPECT_EQ(Lines("Quit"), 1u);
    EXPECT_FALSE(Stack().Step());  // the loop has stopped
    EXPECT_EQ(StoreCalls(), Calls{});
    EXPECT_EQ(StoredConsent(), std::nullopt);

    Launch();
    Stack().Step();
    EXPECT_TRUE(Shown("Privacy/Main"));
    EXPECT_FALSE(Shown("Privacy/Notice"));
    EXPECT_EQ(StoreCalls(), Calls{});
}

struct Stored {
    int value;
    bool consent;
    friend std::ostream& operator<<(std::ostream& out, const Stored& s) {
        return out << "IsAgreePrivacy=" << s.value;
    }
};

class StoredConsentTest : public UIPrivacyTest, public ::testing::WithParamInterface<Stored> {};

// 1 or more is consent; 0 or less asks. The gate writes nothing when it finds a value.
TEST_P(StoredConsentTest, DecidesWhetherTheGateAsks) {
    const Stored stored = GetParam();
    StoreConsent(stored.value);
    Launch();
    Stack().Step();
    EXPECT_EQ(Shown("Privacy/Main"), !stored.consent);
    EXPECT_FALSE(Shown("Privacy/Admin"));
    EXPECT_FALSE(Shown("Privacy/Policy"));
    EXPECT_EQ(Shown("Privacy/Notice"), stored.consent);
    EXPECT_EQ(StoredConsent(), stored.value);
    if (!stored.consent) {
        Stack().RunFor(3.0);
        EXPECT_EQ(StoreCalls(), Calls{});
        EXPECT_TRUE(Opened().empty());
        return;
    }
    // The SDKs start during the start-up step, before its line about the hand-over flag.
    EXPECT_EQ(StoreCalls(), kSdkStart);
    EXPECT_LT(LineIndex("AD SDK Bridge 创建完毕"),
              LineIndex("VivoSDKManager.Instance.isFirstOpenPrivacy:True"));
    Stack().RunFor(1.95);
    EXPECT_TRUE(Opened().empty());
    Stack().RunFor(0.1);
    EXPECT_EQ(Opened(), (std::vector<OpenScreenCall>{{9, std::nullopt, false}}));
    EXPECT_FALSE(Shown("Privacy"));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredConsentTest,
                         ::testing::Values(Stored{1, true}, Stored{7, true}, Stored{0, false},
                                           Stored{-1, false}),
                         [](const auto& param) {
                             return (param.param.value < 0 ? "minus" : "") +
                                    std::to_string(std::abs(param.param.value));
                         });

TEST_F(UIPrivacyTest, ThePolicyLinkOpensThePageAndChangesNothingElse) {
    Launch();
    Stack().Step();
    Tap("Privacy/Main/PolicyLink");
    Stack().RunFor(3.0);
    EXPECT_EQ(Stack().Host().Application().OpenedUrls(),
              std::vector<std::string>{std::string(kPolicyUrl)});
    EXPECT_TRUE(Shown("Privacy/Main"));
    EXPECT_FALSE(Shown("Privacy/Admin"));
    EXPECT_FALSE(Shown("Privacy/Policy"));
    EXPECT_FALSE(Shown("Privacy/Notice"));
    EXPECT_EQ(StoreCalls(), Calls{});
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(StoredConsent(), std::nullopt);
    EXPECT_FALSE(Stack().Host().QuitRequested());
}

// The player's yes must not be lost to a disk that refuses the write: this run goes on, and
// the next launch, finding nothing stored, asks again.
TEST_F(UIPrivacyTest, ConsentThatCannotBeStoredStillStartsTheGame) {
    preferencesFile_ = folder_ / "no-such-folder" / "prefs.json";
    Launch();
    Stack().Step();
    Tap("Privacy/Main/Allow");
    Stack().Step();
    const auto errors = Stack().Log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("UIPrivacy.OnClickAllow: the consent could not be stored: ", 0), 0u)
        << errors[0];
    EXPECT_EQ(Lines("Allow"), 1u);
    EXPECT_EQ(StoreCalls(), kSdkStart);
    Stack().RunFor(2.1);
    EXPECT_EQ(Opened().size(), 1u);

    Launch();
    Stack().Step();
    EXPECT_TRUE(Shown("Privacy/Main"));
}

// A gate that becomes active again after the hand-over (a later screen with its own gate)
// runs as it is written: with consent stored it starts the SDKs again, logs the flag as False
// and hides its node; the hand-over it scheduled still runs on the hidden node.
TEST_F(UIPrivacyTest, ASecondGateAfterTheHandOverHidesItself) {
    StoreConsent(1);
    Launch();
    Stack().RunFor(2.5);
    ASSERT_EQ(Opened().size(), 1u);
    Runtime().ChangeScreenText(R"({"screen": "Again", "nodes": [
      {"name": "Gate", "components": [{"type": "UIPrivacy", "fields": {
          "UI_MainPanel": "Gate/Main", "UI_AdminPanel": "Gate/Admin",
          "UI_PrivacyPanel": "Gate/Policy", "jkzg": "Gate/Notice"}}],
       "children": [{"name": "Main"}, {"name": "Admin"}, {"name": "Policy"},
                    {"name": "Notice", "shown": false}]}]})");
    Stack().Step();
    EXPECT_EQ(Lines("VivoSDKManager.Instance.isFirstOpenPrivacy:False"), 1u);
    EXPECT_FALSE(Shown("Gate"));
    EXPECT_EQ(Lines("AD SDK Bridge 创建完毕"), 2u);
    Stack().RunFor(2.1);
    EXPECT_EQ(Opened().size(), 2u);
}

}  // namespace
}  // namespace store::testing

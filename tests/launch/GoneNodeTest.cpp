#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launch/LaunchFixture.h"

namespace store::testing {
namespace {

using Calls = std::vector<std::string>;

std::string GoneLine(const std::string& field, const std::string& node) {
    return field + ": the node \"" + node +
           "\" is gone (destroyed with its screen); nothing done "
           "with it";
}

// The manager lives on across screens; its loading text and native slot are bound either to
// nodes of its own kept subtree or to nodes of the screen that a later one replaces.
std::string ManagerScreen(const char* loading, const char* slot) {
    return std::string(R"({"screen": "First", "nodes": [
      {"name": "SDK", "keep": true, "uiRoot": {"scale": 2.0},
       "components": [{"type": "VivoSDKManager", "fields": {"loadingTxt": ")") +
           loading + R"(", "trect": ")" + slot + R"("}}],
       "children": [{"name": "KeptLoading", "shown": false},
                    {"name": "KeptSlot", "rect": {"size": [300, 100], "pivot": [540, 400]}}]},
      {"name": "Hud", "uiRoot": {"scale": 2.0}, "children": [
        {"name": "Loading", "shown": false},
        {"name": "Slot", "rect": {"size": [300, 100], "pivot": [540, 400]}}]}]})";
}

constexpr std::string_view kNextScreen = R"({"screen": "Next", "nodes": [{"name": "Menu"}]})";

class GoneNodeTest : public LaunchTest {
  protected:
    std::size_t NativeLoads() {
        std::size_t loads = 0;
        for (const auto& call : StoreCalls())
            if (call == "NativeTemplateADShowBridge.LoadAD") ++loads;
        return loads;
    }
};

// Before the screen change the fields work; after it, each operation that needs a gone node
// logs one error naming the field and does nothing else.
TEST_F(GoneNodeTest, ManagerFieldsIntoAReplacedScreenAreReportedNotTouched) {
    Launch(ManagerScreen("Hud/Loading", "Hud/Slot"));
    Stack().Step();
    Manager().InitSDK();
    Manager().ShowTxt();
    EXPECT_TRUE(Shown("Hud/Loading"));
    Manager().ShowNativeAD_A();
    EXPECT_EQ(NativeLoads(), 1u);

    Runtime().ChangeScreenText(kNextScreen);
    Stack().Log().Clear();
    Stack().RunFor(2.5);  // the pending TxtHide meets the gone node
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Error),
              Calls{GoneLine("VivoSDKManager.loadingTxt", "Loading")});

    Stack().Log().Clear();
    Manager().ShowTxt();
    EXPECT_EQ(Runtime().PendingInvokes(), 0u);  // no hide scheduled for a text that is gone
    Manager().ShowNativeAD_A();
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Error),
              (Calls{GoneLine("VivoSDKManager.loadingTxt", "Loading"),
                     GoneLine("VivoSDKManager.trect", "Slot")}));
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Info), Calls{});  // no "x:" line either
    EXPECT_EQ(NativeLoads(), 1u);
}

TEST_F(GoneNodeTest, ManagerFieldsIntoItsKeptNodesWorkAfterAScreenChange) {
    Launch(ManagerScreen("SDK/KeptLoading", "SDK/KeptSlot"));
    Stack().Step();
    Manager().InitSDK();
    Runtime().ChangeScreenText(kNextScreen);
    Stack().Step();
    Manager().ShowTxt();
    EXPECT_TRUE(Shown("SDK/KeptLoading"));
    Stack().RunFor(2.1);
    EXPECT_FALSE(Shown("SDK/KeptLoading"));
    Manager().ShowNativeAD_A();
    EXPECT_EQ(NativeLoads(), 1u);
    EXPECT_EQ(Stack().Log().Count(LogLevel::Error), 0u);
}

// The gate on a kept node with a panel in a screen that went: the allow tap skips the gone
// panel with an error naming it, and the consent and the launch go on.
TEST_F(GoneNodeTest, AGonePanelIsSkippedAndTheConsentStillCounts) {
    Launch(R"({"screen": "Launch", "nodes": [
      {"name": "SDK", "keep": true, "components": [{"type": "VivoSDKManager"}]},
      {"name": "Gate", "keep": true,
       "components": [{"type": "UIPrivacy", "fields": {
           "UI_MainPanel": "Gate/Main", "UI_AdminPanel": "Screen/Admin",
           "UI_PrivacyPanel": "Gate/Policy", "jkzg": "Gate/Notice"}}],
       "children": [
         {"name": "Main", "children": [
           {"name": "Allow", "components": [{"type": "Button", "fields": {"onClick":
               {"node": "Gate", "component": "UIPrivacy", "call": "OnClickAllow"}}}]}]},
         {"name": "Policy"}, {"name": "Notice", "shown": false}]},
      {"name": "Screen", "children": [{"name": "Admin"}]}]})");
    Stack().Step();
    Runtime().ChangeScreenText(kNextScreen);
    Stack().Step();
    Tap("Gate/Main/Allow");
    Stack().Step();
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Error),
              Calls{GoneLine("UIPrivacy.UI_AdminPanel", "Admin")});
    EXPECT_EQ(StoredConsent(), 1);
    EXPECT_FALSE(Shown("Gate/Main"));
    EXPECT_FALSE(Shown("Gate/Policy"));
    EXPECT_TRUE(Shown("Gate/Notice"));
    EXPECT_EQ(StoreCalls(),
              (Calls{"VivoSDKInitializer.InitBaseSDK_NoLogin", "VivoSDKInitializer.InitADSDK"}));
    Stack().RunFor(2.1);
    EXPECT_EQ(Stack().Host().Game().Calls().size(), 1u);
}

TEST_F(GoneNodeTest, AnUnsetPanelIsAnErrorAndTheGateGoesOn) {
    StoreConsent(1);
    Launch(R"({"screen": "Launch", "nodes": [
      {"name": "SDK", "components": [{"type": "VivoSDKManager"}]},
      {"name": "Gate", "components": [{"type": "UIPrivacy", "fields": {"jkzg": "Gate/Notice"}}],
       "children": [{"name": "Notice", "shown": false}]}]})");
    Stack().Step();
    EXPECT_EQ(Stack().Log().Texts(LogLevel::Error),
              (Calls{"UIPrivacy.UI_MainPanel is not set", "UIPrivacy.UI_AdminPanel is not set",
                     "UIPrivacy.UI_PrivacyPanel is not set"}));
    EXPECT_TRUE(Shown("Gate/Notice"));
    Stack().RunFor(2.1);
    EXPECT_EQ(Stack().Host().Game().Calls().size(), 1u);
}

}  // namespace
}  // namespace store::testing

#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/host/DesktopStack.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/sdk/VivoSDKManager.h"
#include "tests/support/StackTest.h"

namespace store::testing {

inline constexpr std::string_view kPolicyUrl = "https://example.com/privacy-policy.html";

// The first screen: the manager, kept across screens with its loading text and native slot,
// and the consent gate with its three panels, the notice under the gate's node and the
// buttons bound to the gate. The panels start the other way round from what the gate makes
// of them, so that each show and hide is seen.
inline constexpr std::string_view kGateScreen = R"({"screen": "Launch", "nodes": [
  {"name": "SDK", "keep": true, "uiRoot": {"scale": 2.0},
   "components": [{"type": "VivoSDKManager",
                   "fields": {"loadingTxt": "SDK/Loading", "trect": "SDK/Slot"}}],
   "children": [{"name": "Loading", "shown": false, "text": "Loading..."},
                {"name": "Slot", "rect": {"size": [300, 100], "pivot": [540, 400]}}]},
  {"name": "Privacy",
   "components": [{"type": "UIPrivacy", "fields": {
       "scene_name": "Launch", "UI_MainPanel": "Privacy/Main",
       "UI_AdminPanel": "Privacy/Admin", "UI_PrivacyPanel": "Privacy/Policy",
       "jkzg": "Privacy/Notice"}}],
   "children": [
     {"name": "Main", "shown": false, "children": [
       {"name": "Allow", "components": [{"type": "Button", "fields": {"onClick":
           {"node": "Privacy", "component": "UIPrivacy", "call": "OnClickAllow"}}}]},
       {"name": "NotAllow", "components": [{"type": "Button", "fields": {"onClick":
           {"node": "Privacy", "component": "UIPrivacy", "call": "OnClickNotAllow"}}}]},
       {"name": "PolicyLink", "components": [{"type": "Button", "fields": {"onClick":
           {"node": "Privacy", "component": "UIPrivacy", "call": "YSZC",
            "arg": "https://example.com/privacy-policy.html"}}}]}]},
     {"name": "Admin"},
     {"name": "Policy"},
     {"name": "Notice", "shown": false, "text": "健康游戏忠告"}]}]})";

// Launches on the desktop stack, each with a new stack (a new process of the app) over one
// preferences file that lives for the whole test.
class LaunchTest : public StackTest {
  protected:
    void SetUp() override {
        StackTest::SetUp();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("launch_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        preferencesFile_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        StackTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    // Ends the previous launch, if any, and starts the app: the stack, then the first screen,
    // which the host loads before its first frame.
    void Launch(std::string_view screen = kGateScreen) {
        StartStack();
        stack_->Runtime().ChangeScreenText(screen);
    }
    // The previous launch ends before the next one starts.
    void StartStack() {
        stack_.reset();
        desktop::StackOptions options;
        options.host.preferencesFile = preferencesFile_;
        StackTest::StartStack(std::move(options));
    }

    // What a previous run left in the preferences file.
    void StoreConsent(int value) {
        std::ofstream(preferencesFile_) << nlohmann::json{{"IsAgreePrivacy", value}}.dump();
    }
    // "IsAgreePrivacy" as the file holds it now; none when absent.
    std::optional<int> StoredConsent() const {
        std::ifstream in(preferencesFile_);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        auto json = nlohmann::json::parse(text.str());
        if (!json.contains("IsAgreePrivacy")) return std::nullopt;
        return json["IsAgreePrivacy"].get<int>();
    }

    desktop::DesktopStack& Stack() { return *stack_; }
    desktop::Runtime& Runtime() { return stack_->Runtime(); }
    bool Shown(std::string_view node) { return Runtime().GetNode(node).Shown(); }
    void Tap(std::string_view node) { Runtime().Tap(node); }
    // Virtual seconds since the launch.
    double Now() { return stack_->Host().Clock().ElapsedSeconds(); }

    // What the store received, "Class.method" each, once the UI thread has run its queue.
    using StackTest::StoreCalls;
    std::vector<std::string> StoreCalls() {
        stack_->AwaitUiIdle();
        std::vector<std::string> calls;
        for (const auto& call : desktop::StoreSimulator::Calls()) {
            std::string cls = call.className.substr(call.className.rfind('.') + 1);
            calls.push_back(cls + "." + call.method);
        }
        return calls;
    }
    // Position of the first line with that text in the log; -1 when there is none.
    long LineIndex(std::string_view text) {
        const auto texts = stack_->Log().Texts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return static_cast<long>(i);
        return -1;
    }

    std::filesystem::path folder_;
    std::filesystem::path preferencesFile_;
};

}  // namespace store::testing

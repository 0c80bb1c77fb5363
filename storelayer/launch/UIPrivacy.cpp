#include "storelayer/launch/UIPrivacy.h"

#include <exception>
#include <optional>
#include <string>

#include "storelayer/hostgame/HostGame.h"
#include "storelayer/platform/Services.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store {
namespace {

bool ConsentStored() {
    return Preferences().GetInt(UIPrivacy::kConsentKey, 0) >= 1;
}

void SetShown(const NodeHandle& panel, const char* field, bool shown) {
    if (!panel.IsSet()) {
        LogError(std::string("UIPrivacy.") + field + " is not set");
        return;
    }
    if (ReportIfGone(panel, std::string("UIPrivacy.") + field)) return;
    UINode* node = panel.Get();
    if (shown) {
        node->Show();
    } else {
        node->Hide();
    }
}

}  // namespace

UIPrivacy::UIPrivacy() {
    DefineOperation("LoadScene", [this] { LoadScene(); });
}

void UIPrivacy::Create() {
    // The manager's first frame step may come before this gate's start-up step (a back key
    // pressed at once): hold from the moment the screen exists. A manager created after the
    // gate steps after it too, and the start-up step holds in time.
    if (ConsentStored()) return;
    if (VivoSDKManager* manager = VivoSDKManager::TryInstance()) manager->HoldStoreCalls();
}

void UIPrivacy::Start() {
    VivoSDKManager& manager = VivoSDKManager::Instance();
    if (!ConsentStored()) {
        manager.HoldStoreCalls();
        SetShown(UI_MainPanel, "UI_MainPanel", true);
        SetShown(UI_AdminPanel, "UI_AdminPanel", false);
        SetShown(UI_PrivacyPanel, "UI_PrivacyPanel", false);
    } else {
        SetShown(UI_MainPanel, "UI_MainPanel", false);
        SetShown(UI_AdminPanel, "UI_AdminPanel", false);
        SetShown(UI_PrivacyPanel, "UI_PrivacyPanel", false);
        LoadJKZG();
    }
    LogInfo(std::string("VivoSDKManager.Instance.isFirstOpenPrivacy:") +
            (manager.isFirstOpenPrivacy ? "True" : "False"));
    if (!manager.isFirstOpenPrivacy) Node().Hide();
}

void UIPrivacy::LoadJKZG() {
    SetShown(jkzg, "jkzg", true);
    Invoke("LoadScene", 2.0);
    VivoSDKManager::Instance().InitSDK();
}

void UIPrivacy::LoadScene() {
    Node().Hide();
    VivoSDKManager::Instance().isFirstOpenPrivacy = false;
    VivoSDKManager::Instance().ShowSplash();
    HostGame().OpenScreen(kSplashScreen, std::nullopt, false);
}

void UIPrivacy::OnClickAllow() {
    SetShown(UI_MainPanel, "UI_MainPanel", false);
    SetShown(UI_AdminPanel, "UI_AdminPanel", false);
    SetShown(UI_PrivacyPanel, "UI_PrivacyPanel", false);
    try {
        Preferences().SetInt(kConsentKey, 1);
    } catch (const std::exception& e) {
        // The player has agreed: this run goes on with the consent, and only a later launch,
        // which finds nothing stored, asks again.
        LogError(std::string("UIPrivacy.OnClickAllow: the consent could not be stored: ") +
                 e.what());
    }
    LogInfo("Allow");
    VivoSDKManager::Instance().ReleaseStoreCalls();
    LoadJKZG();
}

void UIPrivacy::OnClickNotAllow() {
    Application().Quit();
    LogInfo("Quit");
}

void UIPrivacy::YSZC(const std::string& AppLink) {
    Application().OpenUrl(AppLink);
}

}  // namespace store

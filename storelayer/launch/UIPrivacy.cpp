#include "storelayer/launch/UIPrivacy.h"

#include <exception>
#include <optional>
#include <string>

#include "storelayer/ads/UiThreadPort.h"
#include "storelayer/hostgame/HostGame.h"
#include "storelayer/platform/FailureLog.h"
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

// The registered manager, or null after an error line naming the gate's step.
VivoSDKManager* TheManager(const char* step) {
    VivoSDKManager* manager = VivoSDKManager::TryInstance();
    if (manager == nullptr)
        LogError(std::string("UIPrivacy.") + step + ": " + UiThreadPort::kNoOwner);
    return manager;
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
    VivoSDKManager* manager = TheManager("Start");
    if (!ConsentStored()) {
        if (manager != nullptr) manager->HoldStoreCalls();
        SetShown(UI_MainPanel, "UI_MainPanel", true);
        SetShown(UI_AdminPanel, "UI_AdminPanel", false);
        SetShown(UI_PrivacyPanel, "UI_PrivacyPanel", false);
    } else {
        SetShown(UI_MainPanel, "UI_MainPanel", false);
        SetShown(UI_AdminPanel, "UI_AdminPanel", false);
        SetShown(UI_PrivacyPanel, "UI_PrivacyPanel", false);
        LoadJKZG();
    }
    if (manager == nullptr) return;
    LogInfo(std::string("VivoSDKManager.Instance.isFirstOpenPrivacy:") +
            (manager->isFirstOpenPrivacy ? "True" : "False"));
    if (!manager->isFirstOpenPrivacy) Node().Hide();
}

void UIPrivacy::LoadJKZG() {
    SetShown(jkzg, "jkzg", true);
    Invoke("LoadScene", 2.0);
    if (VivoSDKManager* manager = TheManager("LoadJKZG")) manager->InitSDK();
}

void UIPrivacy::LoadScene() {
    Node().Hide();
    if (VivoSDKManager* manager = TheManager("LoadScene")) {
        manager->isFirstOpenPrivacy = false;
        manager->ShowSplash();
    }
    // The game's own failure (or none installed) stays out of the gate's frame step.
    LoggingFailure("UIPrivacy.LoadScene failed: ",
                   [] { HostGame().OpenScreen(kSplashScreen, std::nullopt, false); });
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
    if (VivoSDKManager* manager = TheManager("OnClickAllow")) manager->ReleaseStoreCalls();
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

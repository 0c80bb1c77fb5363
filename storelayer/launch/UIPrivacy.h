#pragma once

#include <string>

#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"

namespace store {

// The consent gate of the first screen. At every launch it decides whether the player must
// first agree to the privacy policy; consent is kept in the preference "IsAgreePrivacy".
// After consent (given now or found stored) it shows the start-up notice, starts the SDKs,
// and 2 seconds later hands over to the game: it hides itself, asks for the splash ad and
// opens the game's splash screen.
//
// Until the player agrees, the gate holds the manager's store calls, so that nothing reaches
// the store SDK from any path (back key, another screen, a console) while the consent panel
// waits. Main loop thread only.
class UIPrivacy final : public Component {
  public:
    static constexpr const char* kConsentKey = "IsAgreePrivacy";

    UIPrivacy();

    void Create() override;
    // Shows the consent panel, or, with consent stored, goes straight to the notice step.
    void Start() override;

    // The notice step: shows the notice, schedules the hand-over, starts the SDKs.
    void LoadJKZG();
    void OnClickAllow();
    void OnClickNotAllow();
    // Opens a web page of the consent screen (the privacy policy) in the browser.
    void YSZC(const std::string& AppLink);

    // Set by the screen data. A panel whose node is gone (or was never set) is skipped with
    // an error line naming the field; the launch goes on, so a broken panel costs the player
    // neither the consent given nor the game.
    std::string scene_name;
    NodeHandle UI_MainPanel;
    NodeHandle UI_AdminPanel;
    NodeHandle UI_PrivacyPanel;
    NodeHandle jkzg;

  private:
    // The hand-over; run by name through the delayed-call service.
    void LoadScene();
};

}  // namespace store

#pragma once

#include <memory>
#include <string>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// The full-screen opening ad with a skip button and a count-down. Its load request catches and logs
// every failure; the orientation goes to Java as 1 (portrait) or 2 (landscape).
class SplashAD final : public ADBridge {
  public:
    explicit SplashAD(const std::string& placementId,
                      std::shared_ptr<const UiThreadPort> port = nullptr);

    // The placement LoadAD() loads; starts equal to mPostId.
    std::string postId;
    Callback<> onAdShowCallback;
    Callback<JObjectRef> onAdReadyCallback;  // the Java ad view
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdSkipCallback;
    Callback<> onAdTimeOverCallback;

    void LoadAD(const std::string& placementId) override;
    void LoadAD() override;
    void ShowAD() override;
    void DestroyAD() override;

    static constexpr const char* kBridgeClass = "com.my.vivos.sdk.bridge.SplashADBridge";

  private:
    void RequestLoad(const std::string& placementId);

    JObjectRef mSplashAdBridge;
};

}  // namespace store

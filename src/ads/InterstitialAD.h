#pragma once

#include <memory>
#include <string>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// The full-screen image interstitial. A load request with a non-positive fetchTimeout is refused
// with an error line; other load failures reach the caller.
class InterstitialAD final : public ADBridge {
  public:
    explicit InterstitialAD(const std::string& postId,
                            std::shared_ptr<const UiThreadPort> port = nullptr);

    Callback<> onAdShowCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdReadyCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;

    void LoadAD(const std::string& postId) override;
    void LoadAD() override;
    void ShowAD() override;
    void DestroyAD() override;

    static constexpr const char* kBridgeClass = "com.my.vivos.sdk.bridge.InterstitialADShowBridge";
    static constexpr const char* kRefusal =
        "InterstitialAD LoadAD timeout postId is null or empty`";

  private:
    JObjectRef mInterstitialADBridge;
};

}  // namespace store

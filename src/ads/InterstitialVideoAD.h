#pragma once

#include <memory>
#include <string>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// The full-screen video interstitial. A load request with a non-positive fetchTimeout is refused
// with an error line; other load failures reach the caller.
class InterstitialVideoAD final : public ADBridge {
  public:
    explicit InterstitialVideoAD(const std::string& postId,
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

    static constexpr const char* kBridgeClass =
        "com.my.vivos.sdk.bridge.InterstitialVideoADShowBridge";
    static constexpr const char* kRefusal =
        "InterstitialVideoAD Timeout LoadAD postId is null or empty";

  private:
    JObjectRef mInterstitialVideoADBridge;
};

}  // namespace store

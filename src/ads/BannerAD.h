#pragma once

#include <memory>
#include <string>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// The banner shown over the game's screen. Load failures reach the caller; the orientation goes to
// Java as a boolean.
class BannerAD final : public ADBridge {
  public:
    explicit BannerAD(const std::string& postId,
                      std::shared_ptr<const UiThreadPort> port = nullptr);

    Callback<> onAdShowCallback;
    Callback<JObjectRef> onAdReadyCallback;  // the Java banner view
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;

    void LoadAD(const std::string& postId) override;
    void LoadAD() override;
    void ShowAD() override;
    void DestroyAD() override;

    static constexpr const char* kBridgeClass = "com.my.vivos.sdk.bridge.BannerADShowBridge";

  private:
    JObjectRef mBannerAdBridge;
};

}  // namespace store

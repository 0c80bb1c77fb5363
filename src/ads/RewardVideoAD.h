#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// The rewarded video. The unit grants nothing itself: whoever handles onRewardVerifyCallback grants
// the reward. A load request with a non-positive fetchTimeout is refused with an error line; other
// load failures reach the caller.
class RewardVideoAD final : public ADBridge {
  public:
    explicit RewardVideoAD(const std::string& postId,
                           std::shared_ptr<const UiThreadPort> port = nullptr);

    // Read by the load action on the UI thread.
    std::atomic<bool> isMuted{false};

    Callback<> onAdShowCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdReadyCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;
    Callback<> onRewardVerifyCallback;

    void LoadAD(const std::string& postId) override;
    void LoadAD() override;
    void ShowAD() override;
    void DestroyAD() override;

    static constexpr const char* kBridgeClass = "com.my.vivos.sdk.bridge.RewardVideoADShowBridge";
    static constexpr const char* kRefusal = "RewardVideoAD Timeout LoadAD postId is null or empty";

  private:
    JObjectRef mRewardVideoADBridge;
};

}  // namespace store

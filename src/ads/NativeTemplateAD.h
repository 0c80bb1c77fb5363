#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ADBridge.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/AtomicSharedPtr.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

class UIRect;

// The native template ad, which the Java side places over a rectangle of the game's screen. Its
// load request catches and logs every failure; every event but failure carries the Java ad view.
class NativeTemplateAD final : public ADBridge {
  public:
    // Left, top (from the top of the screen), width, height in screen pixels.
    using AdPosition = std::vector<std::int32_t>;

    explicit NativeTemplateAD(const std::string& postId,
                              std::shared_ptr<const UiThreadPort> port = nullptr);

    // Both are read by the load action on the UI thread.
    std::atomic<std::int32_t> videoPolicy{1};
    // None until SetTargetPos succeeds. Replaced as a whole, never edited in place, so that a load
    // action sees one frame or the other.
    AtomicSharedPtr<const AdPosition> adPos;

    Callback<JObjectRef> onAdReadyCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<JObjectRef> onAdClickCallback;
    Callback<JObjectRef> onAdShowCallback;
    Callback<JObjectRef> onAdCloseCallback;

    // Takes the ad's frame from a rectangle of the game's UI; none is reported and ignored. Main
    // loop thread only (it reads the UI layout).
    void SetTargetPos(const UIRect* adTargetPosSize);

    void LoadAD(const std::string& postId) override;
    void LoadAD() override;
    void ShowAD() override;
    void DestroyAD() override;

    static constexpr const char* kBridgeClass =
        "com.my.vivos.sdk.bridge.NativeTemplateADShowBridge";

  private:
    void RequestLoad(const std::string& postId);

    JObjectRef mNativeTemplateAd;
};

}  // namespace store

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "storelayer/ads/AdUnit.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/AtomicSharedPtr.h"

namespace store {

class UIRect;

// The native template ad's events: its public callback fields, and the handlers of one load.
struct NativeTemplateADCallbacks {
    Callback<JObjectRef> onAdReadyCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<JObjectRef> onAdClickCallback;
    Callback<JObjectRef> onAdShowCallback;
    Callback<JObjectRef> onAdCloseCallback;
};

// The native template ad, which the Java side places over a rectangle of the game's screen. Its
// load request catches and logs every failure; every event but failure carries the Java ad view.
class NativeTemplateAD final : public AdUnit<NativeTemplateAD, UnifiedVivoNativeExpressAdListener,
                                             NativeTemplateADCallbacks> {
  public:
    // Left, top (from the top of the screen), width, height in screen pixels.
    using AdPosition = std::vector<std::int32_t>;

    explicit NativeTemplateAD(const std::string& postId,
                              std::shared_ptr<const UiThreadPort> port = nullptr)
        : AdUnit(postId, std::move(port)) {}

    // Both are read by the load action on the UI thread.
    std::atomic<std::int32_t> videoPolicy{1};
    // None until SetTargetPos succeeds. Replaced as a whole, never edited in place, so that a
    // load action sees one frame or the other.
    AtomicSharedPtr<const AdPosition> adPos;

    // Takes the ad's frame from a rectangle of the game's UI; none is reported and ignored, and
    // one outside any UI root is the error line "NativeTemplateAD:SetTargetPos() failed: ..."
    // (the frame stays as it was). Main loop thread only (it reads the UI layout).
    void SetTargetPos(const UIRect* adTargetPosSize);

    static constexpr std::string_view kName = "NativeTemplateAD";
    static constexpr std::string_view kBridgeClass = storebridge::kNativeTemplateAD;
    static constexpr const char* kLoadErrorPrefix = "NativeTmeplate AD Error: ";

  private:
    friend AdUnit;
    using Listener = UnifiedVivoNativeExpressAdListener;

    static constexpr auto Events() {
        return std::tuple{
            Route(&NativeTemplateAD::onAdShowCallback, &Listener::onAdShowCallback),
            Route(&NativeTemplateAD::onAdReadyCallback, &Listener::onAdReadyCallback),
            RouteEnding(&NativeTemplateAD::onAdFailedCallback, &Listener::onAdFailedCallback),
            Route(&NativeTemplateAD::onAdClickCallback, &Listener::onAdClickCallback),
            RouteEnding(&NativeTemplateAD::onAdCloseCallback, &Listener::onAdCloseCallback)};
    }

    // The start message, and the error line for a load without a position (which goes on).
    void BeginLoad() const;

    // A new Java int[] of the frame; none for none. UI thread.
    static JObjectRef JavaFrame(const AdPosition* frame);

    // videoPolicy, adPos (a fresh int[], or a Java null without one), isHorizontal (fixed at
    // the request), fetchTimeout; the unit's values are read when the action runs.
    static auto LoadArguments() {
        return [isHorizontal = IsLandscapeScreen()](const NativeTemplateAD& self) {
            return std::tuple{self.videoPolicy.load(), JavaFrame(self.adPos.Load().get()),
                              isHorizontal, self.fetchTimeout.load()};
        };
    }
};

}  // namespace store

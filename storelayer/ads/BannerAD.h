#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "storelayer/ads/AdUnit.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"

namespace store {

// The banner's events: its public callback fields, and the handlers of one load.
struct BannerADCallbacks {
    Callback<> onAdShowCallback;
    Callback<JObjectRef> onAdReadyCallback;  // the Java banner view
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;
};

// The banner shown over the game's screen. A failed load request is the error line
// "BannerAD.LoadAD failed: ..."; the orientation goes to Java as a boolean.
class BannerAD final : public AdUnit<BannerAD, UnifiedVivoBannerAdListener, BannerADCallbacks> {
  public:
    explicit BannerAD(const std::string& postId, std::shared_ptr<const UiThreadPort> port = nullptr)
        : AdUnit(postId, std::move(port)) {}

    static constexpr std::string_view kName = "BannerAD";
    static constexpr std::string_view kBridgeClass = storebridge::kBannerAD;

  private:
    friend AdUnit;
    using Listener = UnifiedVivoBannerAdListener;

    static constexpr auto Events() {
        return std::tuple{Route(&BannerAD::onAdShowCallback, &Listener::onAdShowCallback),
                          Route(&BannerAD::onAdReadyCallback, &Listener::onAdReadyCallback),
                          RouteEnding(&BannerAD::onAdFailedCallback, &Listener::onAdFailedCallback),
                          Route(&BannerAD::onAdClickCallback, &Listener::onAdClickCallback),
                          RouteEnding(&BannerAD::onAdCloseCallback, &Listener::onAdCloseCallback)};
    }

    // fetchTimeout, isHorizontal (fixed at the request).
    static auto LoadArguments() {
        return [isHorizontal = IsLandscapeScreen()](const BannerAD& self) {
            return std::tuple{self.fetchTimeout.load(), isHorizontal};
        };
    }
};

}  // namespace store

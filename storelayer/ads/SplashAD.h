#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "storelayer/ads/AdUnit.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/Log.h"

namespace store {

// The splash ad's events: its public callback fields, and the handlers of one load.
struct SplashADCallbacks {
    Callback<> onAdShowCallback;
    Callback<JObjectRef> onAdReadyCallback;  // the Java ad view
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdClickCallback;
    Callback<> onAdSkipCallback;
    Callback<> onAdTimeOverCallback;
};

// The full-screen opening ad with a skip button and a count-down. Its load request catches and
// logs every failure; the orientation goes to Java as 1 (portrait) or 2 (landscape).
class SplashAD final : public AdUnit<SplashAD, UnifiedVivoSplashAdListener, SplashADCallbacks> {
  public:
    explicit SplashAD(const std::string& placementId,
                      std::shared_ptr<const UiThreadPort> port = nullptr)
        : AdUnit(placementId, std::move(port)), postId(placementId) {}

    // The placement LoadAD() loads; starts equal to mPostId.
    std::string postId;

    static constexpr std::string_view kName = "SplashAD";
    static constexpr std::string_view kBridgeClass = storebridge::kSplashAD;
    static constexpr const char* kLoadErrorPrefix = "SplashAd Error: ";

  private:
    friend AdUnit;
    using Listener = UnifiedVivoSplashAdListener;

    static constexpr auto Events() {
        return std::tuple{
            Route(&SplashAD::onAdShowCallback, &Listener::onAdShowCallback),
            Route(&SplashAD::onAdReadyCallback, &Listener::onAdReadyCallback),
            RouteEnding(&SplashAD::onAdFailedCallback, &Listener::onAdFailedCallback),
            Route(&SplashAD::onAdClickCallback, &Listener::onAdClickCallback),
            RouteEnding(&SplashAD::onAdSkipCallback, &Listener::onAdSkipCallback),
            RouteEnding(&SplashAD::onAdTimeOverCallback, &Listener::onAdTimeOverCallback)};
    }

    void BeginLoad() const { LogInfo("SplashAD:LoadAD  开始构建"); }
    const std::string& OwnPostId() const { return postId; }

    // fetchTimeout, portraitOrLandscape (fixed at the request).
    static auto LoadArguments() {
        const std::int32_t portraitOrLandscape = IsLandscapeScreen() ? 2 : 1;
        return [portraitOrLandscape](const SplashAD& self) {
            return std::tuple{self.fetchTimeout.load(), portraitOrLandscape};
        };
    }
};

}  // namespace store

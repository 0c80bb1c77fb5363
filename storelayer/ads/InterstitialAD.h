#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "storelayer/ads/InterstitialUnit.h"
#include "storelayer/javabridge/StoreBridge.h"

namespace store {

// The full-screen image interstitial. A load request with a non-positive fetchTimeout is refused
// with an error line; another failure of the request is the line "<kName>.LoadAD failed: ...".
class InterstitialAD final : public InterstitialUnit<InterstitialAD> {
  public:
    explicit InterstitialAD(const std::string& postId,
                            std::shared_ptr<const UiThreadPort> port = nullptr)
        : InterstitialUnit(postId, std::move(port)) {}

    static constexpr std::string_view kName = "InterstitialAD";
    static constexpr std::string_view kBridgeClass = storebridge::kInterstitialAD;
    static constexpr const char* kRefusal =
        "InterstitialAD LoadAD timeout postId is null or empty`";
};

}  // namespace store

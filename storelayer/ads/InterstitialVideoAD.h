#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "storelayer/ads/InterstitialUnit.h"
#include "storelayer/javabridge/StoreBridge.h"

namespace store {

// The full-screen video interstitial. A load request with a non-positive fetchTimeout is refused
// with an error line; another failure of the request is the line "<kName>.LoadAD failed: ...".
class InterstitialVideoAD final : public InterstitialUnit<InterstitialVideoAD> {
  public:
    explicit InterstitialVideoAD(const std::string& postId,
                                 std::shared_ptr<const UiThreadPort> port = nullptr)
        : InterstitialUnit(postId, std::move(port)) {}

    static constexpr std::string_view kName = "InterstitialVideoAD";
    static constexpr std::string_view kBridgeClass = storebridge::kInterstitialVideoAD;
    static constexpr const char* kRefusal =
        "InterstitialVideoAD Timeout LoadAD postId is null or empty";
};

}  // namespace store

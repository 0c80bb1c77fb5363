#pragma once

#include <atomic>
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

// The rewarded video's events: its public callback fields, and the handlers of one load.
struct RewardVideoADCallbacks {
    Callback<> onAdShowCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdReadyCallback;  // no argument
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;
    Callback<> onRewardVerifyCallback;
};

// The rewarded video. The unit grants nothing itself: whoever handles onRewardVerifyCallback
// grants the reward. A load request with a non-positive fetchTimeout is refused with an error
// line; another failure of the request is the line "RewardVideoAD.LoadAD failed: ...".
class RewardVideoAD final
    : public AdUnit<RewardVideoAD, UnifiedVivoRewardVideoAdListener, RewardVideoADCallbacks> {
  public:
    explicit RewardVideoAD(const std::string& postId,
                           std::shared_ptr<const UiThreadPort> port = nullptr)
        : AdUnit(postId, std::move(port)) {}

    // Read by the load action on the UI thread.
    std::atomic<bool> isMuted{false};

    static constexpr std::string_view kName = "RewardVideoAD";
    static constexpr std::string_view kBridgeClass = storebridge::kRewardVideoAD;
    static constexpr const char* kRefusal = "RewardVideoAD Timeout LoadAD postId is null or empty";

  private:
    friend AdUnit;
    using Listener = UnifiedVivoRewardVideoAdListener;

    static constexpr auto Events() {
        return std::tuple{
            Route(&RewardVideoAD::onAdShowCallback, &Listener::onAdShowCallback),
            RouteEnding(&RewardVideoAD::onAdFailedCallback, &Listener::onAdFailedCallback),
            Route(&RewardVideoAD::onAdReadyCallback, &Listener::onAdReadyCallback),
            Route(&RewardVideoAD::onAdClickCallback, &Listener::onAdClickCallback),
            RouteEnding(&RewardVideoAD::onAdCloseCallback, &Listener::onAdCloseCallback),
            Route(&RewardVideoAD::onRewardVerifyCallback, &Listener::onRewardVerifyCallback)};
    }

    // fetchTimeout, isMuted; both read when the action runs.
    static auto LoadArguments() {
        return [](const RewardVideoAD& self) {
            return std::tuple{self.fetchTimeout.load(), self.isMuted.load()};
        };
    }
};

}  // namespace store

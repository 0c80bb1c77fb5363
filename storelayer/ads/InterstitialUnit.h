#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "storelayer/ads/AdUnit.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"

namespace store {

// The two full-screen interstitials, image and video, are one kind over two bridges: the same
// listener, fields, events and "LoadAD" arguments, and both refuse a load whose window is
// already over after the renewal (a non-positive fetchTimeout). Each names its bridge class
// and its refusal line (InterstitialAD.h, InterstitialVideoAD.h).
// The interstitials' events: their public callback fields, and the handlers of one load.
struct InterstitialCallbacks {
    Callback<> onAdShowCallback;
    Callback<VivoAdErrorObjectAgent> onAdFailedCallback;
    Callback<> onAdReadyCallback;  // no argument
    Callback<> onAdClickCallback;
    Callback<> onAdCloseCallback;
};

template <class Self>
class InterstitialUnit
    : public AdUnit<Self, UnifiedVivoInterstitialAdListener, InterstitialCallbacks> {
  protected:
    using Base = AdUnit<Self, UnifiedVivoInterstitialAdListener, InterstitialCallbacks>;
    InterstitialUnit(const std::string& postId, std::shared_ptr<const UiThreadPort> port)
        : Base(postId, std::move(port)) {}

  private:
    friend Base;
    using Listener = UnifiedVivoInterstitialAdListener;

    static constexpr auto Events() {
        return std::tuple{
            Route(&InterstitialUnit::onAdShowCallback, &Listener::onAdShowCallback),
            RouteEnding(&InterstitialUnit::onAdFailedCallback, &Listener::onAdFailedCallback),
            Route(&InterstitialUnit::onAdReadyCallback, &Listener::onAdReadyCallback),
            Route(&InterstitialUnit::onAdClickCallback, &Listener::onAdClickCallback),
            RouteEnding(&InterstitialUnit::onAdCloseCallback, &Listener::onAdCloseCallback)};
    }

    // fetchTimeout.
    static auto LoadArguments() {
        return [](const Self& self) { return std::tuple{self.fetchTimeout.load()}; };
    }
};

}  // namespace store

#pragma once

#include <utility>

#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Callback.h"
#include "platform/java/JInterfaceProxy.h"
#include "platform/java/JObjectRef.h"

namespace store {

// Native listeners for the ad SDK, one per listener interface. The bridge dispatches a Java
// call to the private method of the same name, which runs the handlers of the event named
// after it (method name + "Callback") on the calling Java thread. onAdFailed wraps the Java
// error before it reads its event, so the wrapper exists even when nobody listens; a null
// error gives a wrapper holding none. View arguments pass through as the handle Java gave.
// Each dispatcher is one Dispatch of its event; none catches or logs.

class UnifiedVivoBannerAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoBannerAdListener();

    Event<UnifiedVivoBannerAdListener> onAdShowCallback;
    Event<UnifiedVivoBannerAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoBannerAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoBannerAdListener> onAdClickCallback;
    Event<UnifiedVivoBannerAdListener> onAdCloseCallback;

  private:
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
};

class UnifiedVivoInterstitialAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoInterstitialAdListener();

    Event<UnifiedVivoInterstitialAdListener> onAdShowCallback;
    Event<UnifiedVivoInterstitialAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdReadyCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdClickCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdCloseCallback;

  private:
    void onAdReady() { onAdReadyCallback.Dispatch(); }
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
};

class UnifiedVivoNativeExpressAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoNativeExpressAdListener();

    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoNativeExpressAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdClickCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdShowCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdCloseCallback;

  private:
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
    void onAdClick(JObjectRef view) { onAdClickCallback.Dispatch(std::move(view)); }
    void onAdShow(JObjectRef view) { onAdShowCallback.Dispatch(std::move(view)); }
    void onAdClose(JObjectRef view) { onAdCloseCallback.Dispatch(std::move(view)); }
};

class UnifiedVivoRewardVideoAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoRewardVideoAdListener();

    Event<UnifiedVivoRewardVideoAdListener> onAdShowCallback;
    Event<UnifiedVivoRewardVideoAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdReadyCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdClickCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdCloseCallback;
    Event<UnifiedVivoRewardVideoAdListener> onRewardVerifyCallback;

  private:
    void onAdReady() { onAdReadyCallback.Dispatch(); }
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
    void onRewardVerify() { onRewardVerifyCallback.Dispatch(); }
};

class UnifiedVivoSplashAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoSplashAdListener();

    Event<UnifiedVivoSplashAdListener> onAdShowCallback;
    Event<UnifiedVivoSplashAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoSplashAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoSplashAdListener> onAdClickCallback;
    Event<UnifiedVivoSplashAdListener> onAdSkipCallback;
    Event<UnifiedVivoSplashAdListener> onAdTimeOverCallback;

  private:
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdSkip() { onAdSkipCallback.Dispatch(); }
    void onAdTimeOver() { onAdTimeOverCallback.Dispatch(); }
};

}  // namespace store

#pragma once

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
// Dispatchers neither catch nor log.

class UnifiedVivoBannerAdListener : public JInterfaceProxy {
  public:
    UnifiedVivoBannerAdListener();

    Event<UnifiedVivoBannerAdListener> onAdShowCallback;
    Event<UnifiedVivoBannerAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoBannerAdListener, VivoAdErrorObjectAgent> onAdFailedCallback;
    Event<UnifiedVivoBannerAdListener> onAdClickCallback;
    Event<UnifiedVivoBannerAdListener> onAdCloseCallback;

  private:
    void onAdShow();
    void onAdFailed(JObjectRef vivoAdError);
    void onAdReady(JObjectRef view);
    void onAdClick();
    void onAdClose();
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
    void onAdReady();
    void onAdFailed(JObjectRef vivoAdError);
    void onAdClick();
    void onAdShow();
    void onAdClose();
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
    void onAdReady(JObjectRef view);
    void onAdFailed(JObjectRef vivoAdError);
    void onAdClick(JObjectRef view);
    void onAdShow(JObjectRef view);
    void onAdClose(JObjectRef view);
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
    void onAdReady();
    void onAdFailed(JObjectRef vivoAdError);
    void onAdClick();
    void onAdShow();
    void onAdClose();
    void onRewardVerify();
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
    void onAdShow();
    void onAdFailed(JObjectRef vivoAdError);
    void onAdReady(JObjectRef view);
    void onAdClick();
    void onAdSkip();
    void onAdTimeOver();
};

}  // namespace store

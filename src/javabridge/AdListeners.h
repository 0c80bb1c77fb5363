#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// Native listeners for the ad SDK, one per listener interface. The bridge dispatches a Java
// call to the private method of the same name, which runs the handlers of the event named
// after it (method name + "Callback") on the calling Java thread. View arguments pass through
// as the handle Java gave. Each dispatcher is one Dispatch of its event; none catches or logs.

// What every ad listener has: the failure event. onAdFailed wraps the Java error before it
// reads its event, so the wrapper exists even when nobody listens; a null error gives a
// wrapper holding none.
class AdListener : public JInterfaceProxy {
  public:
    Event<AdListener, VivoAdErrorObjectAgent> onAdFailedCallback;

  protected:
    explicit AdListener(const BindingTable& table) : JInterfaceProxy(table) {}
    // A class's table: `interfaceName` with onAdFailed bound; the class binds the rest.
    static BindingTable NewTable(std::string_view interfaceName);

  private:
    void onAdFailed(JObjectRef vivoAdError) {
        onAdFailedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(vivoAdError)));
    }
};

class UnifiedVivoBannerAdListener : public AdListener {
  public:
    UnifiedVivoBannerAdListener();

    Event<UnifiedVivoBannerAdListener> onAdShowCallback;
    Event<UnifiedVivoBannerAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoBannerAdListener> onAdClickCallback;
    Event<UnifiedVivoBannerAdListener> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
};

class UnifiedVivoInterstitialAdListener : public AdListener {
  public:
    UnifiedVivoInterstitialAdListener();

    Event<UnifiedVivoInterstitialAdListener> onAdShowCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdReadyCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdClickCallback;
    Event<UnifiedVivoInterstitialAdListener> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady() { onAdReadyCallback.Dispatch(); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
};

class UnifiedVivoNativeExpressAdListener : public AdListener {
  public:
    UnifiedVivoNativeExpressAdListener();

    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdClickCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdShowCallback;
    Event<UnifiedVivoNativeExpressAdListener, JObjectRef> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdClick(JObjectRef view) { onAdClickCallback.Dispatch(std::move(view)); }
    void onAdShow(JObjectRef view) { onAdShowCallback.Dispatch(std::move(view)); }
    void onAdClose(JObjectRef view) { onAdCloseCallback.Dispatch(std::move(view)); }
};

class UnifiedVivoRewardVideoAdListener : public AdListener {
  public:
    UnifiedVivoRewardVideoAdListener();

    Event<UnifiedVivoRewardVideoAdListener> onAdShowCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdReadyCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdClickCallback;
    Event<UnifiedVivoRewardVideoAdListener> onAdCloseCallback;
    Event<UnifiedVivoRewardVideoAdListener> onRewardVerifyCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady() { onAdReadyCallback.Dispatch(); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdClose() { onAdCloseCallback.Dispatch(); }
    void onRewardVerify() { onRewardVerifyCallback.Dispatch(); }
};

class UnifiedVivoSplashAdListener : public AdListener {
  public:
    UnifiedVivoSplashAdListener();

    Event<UnifiedVivoSplashAdListener> onAdShowCallback;
    Event<UnifiedVivoSplashAdListener, JObjectRef> onAdReadyCallback;
    Event<UnifiedVivoSplashAdListener> onAdClickCallback;
    Event<UnifiedVivoSplashAdListener> onAdSkipCallback;
    Event<UnifiedVivoSplashAdListener> onAdTimeOverCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdShow() { onAdShowCallback.Dispatch(); }
    void onAdReady(JObjectRef view) { onAdReadyCallback.Dispatch(std::move(view)); }
    void onAdClick() { onAdClickCallback.Dispatch(); }
    void onAdSkip() { onAdSkipCallback.Dispatch(); }
    void onAdTimeOver() { onAdTimeOverCallback.Dispatch(); }
};

}  // namespace store

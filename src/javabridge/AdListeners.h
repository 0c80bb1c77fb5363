#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/AtomicSharedPtr.h"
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

    // The load this listener serves keeps `owner` (its unit) alive until an event marked by
    // EndLoadOn has been handled (also when a handler throws), or ReleaseLoad runs, or the
    // listener goes. Both are called before the listener goes to Java; safe from any thread.
    void HoldLoad(std::shared_ptr<const void> owner) { load_.Store(std::move(owner)); }
    // `event` (one of this listener's) ends the load. At most kMaxEndingEvents of them.
    void EndLoadOn(const void* event);
    void ReleaseLoad() { load_.Store(nullptr); }

    static constexpr std::size_t kMaxEndingEvents = 4;

  protected:
    explicit AdListener(const BindingTable& table) : JInterfaceProxy(table) {}
    // A class's table: `interfaceName` with onAdFailed bound; the class binds the rest.
    static BindingTable NewTable(std::string_view interfaceName);

    // Made by a dispatcher just before its event's Dispatch: when that event ends the load,
    // the load's hold goes after the handlers, even when one throws.
    class Raising {
      public:
        Raising(AdListener& listener, const void* event) noexcept
            : listener_(listener), ends_(listener.EndsLoad(event)) {}
        ~Raising() {
            if (ends_) listener_.ReleaseLoad();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;

      private:
        AdListener& listener_;
        bool ends_;
    };

  private:
    bool EndsLoad(const void* event) const noexcept;

    void onAdFailed(JObjectRef vivoAdError) {
        VivoAdErrorObjectAgent error(std::move(vivoAdError));
        const Raising raising(*this, &onAdFailedCallback);
        onAdFailedCallback.Dispatch(std::move(error));
    }

    AtomicSharedPtr<const void> load_;
    std::array<std::atomic<const void*>, kMaxEndingEvents> endingEvents_{};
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
    void onAdShow() {
        const Raising raising(*this, &onAdShowCallback);
        onAdShowCallback.Dispatch();
    }
    void onAdReady(JObjectRef view) {
        const Raising raising(*this, &onAdReadyCallback);
        onAdReadyCallback.Dispatch(std::move(view));
    }
    void onAdClick() {
        const Raising raising(*this, &onAdClickCallback);
        onAdClickCallback.Dispatch();
    }
    void onAdClose() {
        const Raising raising(*this, &onAdCloseCallback);
        onAdCloseCallback.Dispatch();
    }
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
    void onAdReady() {
        const Raising raising(*this, &onAdReadyCallback);
        onAdReadyCallback.Dispatch();
    }
    void onAdClick() {
        const Raising raising(*this, &onAdClickCallback);
        onAdClickCallback.Dispatch();
    }
    void onAdShow() {
        const Raising raising(*this, &onAdShowCallback);
        onAdShowCallback.Dispatch();
    }
    void onAdClose() {
        const Raising raising(*this, &onAdCloseCallback);
        onAdCloseCallback.Dispatch();
    }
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
    void onAdReady(JObjectRef view) {
        const Raising raising(*this, &onAdReadyCallback);
        onAdReadyCallback.Dispatch(std::move(view));
    }
    void onAdClick(JObjectRef view) {
        const Raising raising(*this, &onAdClickCallback);
        onAdClickCallback.Dispatch(std::move(view));
    }
    void onAdShow(JObjectRef view) {
        const Raising raising(*this, &onAdShowCallback);
        onAdShowCallback.Dispatch(std::move(view));
    }
    void onAdClose(JObjectRef view) {
        const Raising raising(*this, &onAdCloseCallback);
        onAdCloseCallback.Dispatch(std::move(view));
    }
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
    void onAdReady() {
        const Raising raising(*this, &onAdReadyCallback);
        onAdReadyCallback.Dispatch();
    }
    void onAdClick() {
        const Raising raising(*this, &onAdClickCallback);
        onAdClickCallback.Dispatch();
    }
    void onAdShow() {
        const Raising raising(*this, &onAdShowCallback);
        onAdShowCallback.Dispatch();
    }
    void onAdClose() {
        const Raising raising(*this, &onAdCloseCallback);
        onAdCloseCallback.Dispatch();
    }
    void onRewardVerify() {
        const Raising raising(*this, &onRewardVerifyCallback);
        onRewardVerifyCallback.Dispatch();
    }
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
    void onAdShow() {
        const Raising raising(*this, &onAdShowCallback);
        onAdShowCallback.Dispatch();
    }
    void onAdReady(JObjectRef view) {
        const Raising raising(*this, &onAdReadyCallback);
        onAdReadyCallback.Dispatch(std::move(view));
    }
    void onAdClick() {
        const Raising raising(*this, &onAdClickCallback);
        onAdClickCallback.Dispatch();
    }
    void onAdSkip() {
        const Raising raising(*this, &onAdSkipCallback);
        onAdSkipCallback.Dispatch();
    }
    void onAdTimeOver() {
        const Raising raising(*this, &onAdTimeOverCallback);
        onAdTimeOverCallback.Dispatch();
    }
};

}  // namespace store

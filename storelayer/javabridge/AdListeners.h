#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "storelayer/javabridge/LoadHolds.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// Native listeners for the ad SDK, one per listener interface. The bridge dispatches a Java
// call to the private method of the same name, which runs the handlers of the event named
// after it (method name + "Callback") on the calling Java thread. View arguments pass through
// as the handle Java gave. Each dispatcher is one Raise of its event; none catches or logs.

// What every ad listener has: the failure event. onAdFailed wraps the Java error before it
// reads its event, so the wrapper exists even when nobody listens; a null error gives a
// wrapper holding none.
class AdListener : public JInterfaceProxy {
  public:
    Event<AdListener, VivoAdErrorObjectAgent> onAdFailedCallback;

    ~AdListener() override { ReleaseLoad(); }

    // The load this listener serves, one of `holds`, keeps `owner` (its unit) alive until an
    // event marked by EndLoadOn has been handled (also when a handler throws), or ReleaseLoad
    // runs, or the listener goes, or `holds` releases all its loads. HoldLoad and EndLoadOn are
    // called before the listener goes to Java; ReleaseLoad is safe from any thread.
    void HoldLoad(std::shared_ptr<LoadHolds> holds, std::shared_ptr<const void> owner);
    // `event` (one of this listener's) ends the load. At most kMaxEndingEvents of them.
    void EndLoadOn(const void* event);
    void ReleaseLoad() noexcept {
        if (holding_.exchange(false, std::memory_order_acq_rel)) holds_->End(ticket_);
    }

    static constexpr std::size_t kMaxEndingEvents = 4;

  protected:
    explicit AdListener(const BindingTable& table) : JInterfaceProxy(table) {}
    // A class's table: `interfaceName` with onAdFailed bound; the class binds the rest.
    static BindingTable NewTable(std::string_view interfaceName);

    // Every dispatcher: runs the event's handlers; when that event ends the load, the load's
    // hold goes after them, even when one throws.
    template <class EventField, class... Args>
    void Raise(EventField& event, Args&&... args) {
        const Raising raising(*this, &event);
        event.Dispatch(std::forward<Args>(args)...);
    }

  private:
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

    bool EndsLoad(const void* event) const noexcept;

    void onAdFailed(JObjectRef vivoAdError) {
        VivoAdErrorObjectAgent error(std::move(vivoAdError));
        Raise(onAdFailedCallback, std::move(error));
    }

    std::shared_ptr<LoadHolds> holds_;
    LoadHolds::Ticket ticket_ = 0;
    std::atomic<bool> holding_{false};
    std::array<std::atomic<const void*>, kMaxEndingEvents> endingEvents_{};
};

class UnifiedVivoBannerAdListener : public AdListener {
  public:
    UnifiedVivoBannerAdListener();

    Event<AdListener> onAdShowCallback;
    Event<AdListener, JObjectRef> onAdReadyCallback;
    Event<AdListener> onAdClickCallback;
    Event<AdListener> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdShow() { Raise(onAdShowCallback); }
    void onAdReady(JObjectRef view) { Raise(onAdReadyCallback, std::move(view)); }
    void onAdClick() { Raise(onAdClickCallback); }
    void onAdClose() { Raise(onAdCloseCallback); }
};

class UnifiedVivoInterstitialAdListener : public AdListener {
  public:
    UnifiedVivoInterstitialAdListener();

    Event<AdListener> onAdShowCallback;
    Event<AdListener> onAdReadyCallback;
    Event<AdListener> onAdClickCallback;
    Event<AdListener> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady() { Raise(onAdReadyCallback); }
    void onAdClick() { Raise(onAdClickCallback); }
    void onAdShow() { Raise(onAdShowCallback); }
    void onAdClose() { Raise(onAdCloseCallback); }
};

class UnifiedVivoNativeExpressAdListener : public AdListener {
  public:
    UnifiedVivoNativeExpressAdListener();

    Event<AdListener, JObjectRef> onAdReadyCallback;
    Event<AdListener, JObjectRef> onAdClickCallback;
    Event<AdListener, JObjectRef> onAdShowCallback;
    Event<AdListener, JObjectRef> onAdCloseCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady(JObjectRef view) { Raise(onAdReadyCallback, std::move(view)); }
    void onAdClick(JObjectRef view) { Raise(onAdClickCallback, std::move(view)); }
    void onAdShow(JObjectRef view) { Raise(onAdShowCallback, std::move(view)); }
    void onAdClose(JObjectRef view) { Raise(onAdCloseCallback, std::move(view)); }
};

class UnifiedVivoRewardVideoAdListener : public AdListener {
  public:
    UnifiedVivoRewardVideoAdListener();

    Event<AdListener> onAdShowCallback;
    Event<AdListener> onAdReadyCallback;
    Event<AdListener> onAdClickCallback;
    Event<AdListener> onAdCloseCallback;
    Event<AdListener> onRewardVerifyCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdReady() { Raise(onAdReadyCallback); }
    void onAdClick() { Raise(onAdClickCallback); }
    void onAdShow() { Raise(onAdShowCallback); }
    void onAdClose() { Raise(onAdCloseCallback); }
    void onRewardVerify() { Raise(onRewardVerifyCallback); }
};

class UnifiedVivoSplashAdListener : public AdListener {
  public:
    UnifiedVivoSplashAdListener();

    Event<AdListener> onAdShowCallback;
    Event<AdListener, JObjectRef> onAdReadyCallback;
    Event<AdListener> onAdClickCallback;
    Event<AdListener> onAdSkipCallback;
    Event<AdListener> onAdTimeOverCallback;

  private:
    static const BindingTable& Table();  // made once, shared by every listener
    void onAdShow() { Raise(onAdShowCallback); }
    void onAdReady(JObjectRef view) { Raise(onAdReadyCallback, std::move(view)); }
    void onAdClick() { Raise(onAdClickCallback); }
    void onAdSkip() { Raise(onAdSkipCallback); }
    void onAdTimeOver() { Raise(onAdTimeOverCallback); }
};

}  // namespace store

#include "storelayer/javabridge/AdListeners.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "storelayer/javabridge/StoreBridge.h"

namespace store {

void AdListener::HoldLoad(std::shared_ptr<LoadHolds> holds, std::shared_ptr<const void> owner) {
    ReleaseLoad();
    ticket_ = holds->Begin(std::move(owner));
    holds_ = std::move(holds);
    holding_.store(true, std::memory_order_release);
}

void AdListener::EndLoadOn(const void* event) {
    for (auto& slot : endingEvents_) {
        const void* empty = nullptr;
        if (slot.compare_exchange_strong(empty, event, std::memory_order_acq_rel)) return;
        if (empty == event) return;
    }
    throw std::length_error("more events end a load than a listener keeps");
}

bool AdListener::EndsLoad(const void* event) const noexcept {
    for (const auto& slot : endingEvents_) {
        const void* ending = slot.load(std::memory_order_acquire);
        if (ending == nullptr) return false;
        if (ending == event) return true;
    }
    return false;
}

JInterfaceProxy::BindingTable AdListener::NewTable(std::string_view interfaceName) {
    BindingTable table{std::string(interfaceName), {}};
    table.Bind("onAdFailed", &AdListener::onAdFailed);
    return table;
}

UnifiedVivoBannerAdListener::UnifiedVivoBannerAdListener() : AdListener(Table()) {
    PreferTypedClass();
}

const JInterfaceProxy::BindingTable& UnifiedVivoBannerAdListener::Table() {
    // Kept for the process: listeners Java still holds may run at exit.
    static const BindingTable* const table = new BindingTable([] {
        BindingTable made = NewTable(storebridge::kBannerListener);
        made.Bind("onAdShow", &UnifiedVivoBannerAdListener::onAdShow);
        made.Bind("onAdReady", &UnifiedVivoBannerAdListener::onAdReady);
        made.Bind("onAdClick", &UnifiedVivoBannerAdListener::onAdClick);
        made.Bind("onAdClose", &UnifiedVivoBannerAdListener::onAdClose);
        return made;
    }());
    return *table;
}

UnifiedVivoInterstitialAdListener::UnifiedVivoInterstitialAdListener() : AdListener(Table()) {
    PreferTypedClass();
}

const JInterfaceProxy::BindingTable& UnifiedVivoInterstitialAdListener::Table() {
    // Kept for the process: listeners Java still holds may run at exit.
    static const BindingTable* const table = new BindingTable([] {
        BindingTable made = NewTable(storebridge::kInterstitialListener);
        made.Bind("onAdReady", &UnifiedVivoInterstitialAdListener::onAdReady);
        made.Bind("onAdClick", &UnifiedVivoInterstitialAdListener::onAdClick);
        made.Bind("onAdShow", &UnifiedVivoInterstitialAdListener::onAdShow);
        made.Bind("onAdClose", &UnifiedVivoInterstitialAdListener::onAdClose);
        return made;
    }());
    return *table;
}

UnifiedVivoNativeExpressAdListener::UnifiedVivoNativeExpressAdListener() : AdListener(Table()) {
    PreferTypedClass();
}

const JInterfaceProxy::BindingTable& UnifiedVivoNativeExpressAdListener::Table() {
    // Kept for the process: listeners Java still holds may run at exit.
    static const BindingTable* const table = new BindingTable([] {
        BindingTable made = NewTable(storebridge::kNativeExpressListener);
        made.Bind("onAdReady", &UnifiedVivoNativeExpressAdListener::onAdReady);
        made.Bind("onAdClick", &UnifiedVivoNativeExpressAdListener::onAdClick);
        made.Bind("onAdShow", &UnifiedVivoNativeExpressAdListener::onAdShow);
        made.Bind("onAdClose", &UnifiedVivoNativeExpressAdListener::onAdClose);
        return made;
    }());
    return *table;
}

UnifiedVivoRewardVideoAdListener::UnifiedVivoRewardVideoAdListener() : AdListener(Table()) {
    PreferTypedClass();
}

const JInterfaceProxy::BindingTable& UnifiedVivoRewardVideoAdListener::Table() {
    // Kept for the process: listeners Java still holds may run at exit.
    static const BindingTable* const table = new BindingTable([] {
        BindingTable made = NewTable(storebridge::kRewardVideoListener);
        made.Bind("onAdReady", &UnifiedVivoRewardVideoAdListener::onAdReady);
        made.Bind("onAdClick", &UnifiedVivoRewardVideoAdListener::onAdClick);
        made.Bind("onAdShow", &UnifiedVivoRewardVideoAdListener::onAdShow);
        made.Bind("onAdClose", &UnifiedVivoRewardVideoAdListener::onAdClose);
        made.Bind("onRewardVerify", &UnifiedVivoRewardVideoAdListener::onRewardVerify);
        return made;
    }());
    return *table;
}

UnifiedVivoSplashAdListener::UnifiedVivoSplashAdListener() : AdListener(Table()) {
    PreferTypedClass();
}

const JInterfaceProxy::BindingTable& UnifiedVivoSplashAdListener::Table() {
    // Kept for the process: listeners Java still holds may run at exit.
    static const BindingTable* const table = new BindingTable([] {
        BindingTable made = NewTable(storebridge::kSplashListener);
        made.Bind("onAdShow", &UnifiedVivoSplashAdListener::onAdShow);
        made.Bind("onAdReady", &UnifiedVivoSplashAdListener::onAdReady);
        made.Bind("onAdClick", &UnifiedVivoSplashAdListener::onAdClick);
        made.Bind("onAdSkip", &UnifiedVivoSplashAdListener::onAdSkip);
        made.Bind("onAdTimeOver", &UnifiedVivoSplashAdListener::onAdTimeOver);
        return made;
    }());
    return *table;
}

}  // namespace store

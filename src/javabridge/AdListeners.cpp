#include "javabridge/AdListeners.h"

#include <utility>

namespace store {

UnifiedVivoBannerAdListener::UnifiedVivoBannerAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener") {
    Bind("onAdShow", &UnifiedVivoBannerAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoBannerAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoBannerAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoBannerAdListener::onAdClick);
    Bind("onAdClose", &UnifiedVivoBannerAdListener::onAdClose);
}

void UnifiedVivoBannerAdListener::onAdShow() {
    const auto handlers = onAdShowCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoBannerAdListener::onAdFailed(JObjectRef vivoAdError) {
    VivoAdErrorObjectAgent error(std::move(vivoAdError));
    const auto handlers = onAdFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(error));
}

void UnifiedVivoBannerAdListener::onAdReady(JObjectRef view) {
    const auto handlers = onAdReadyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

void UnifiedVivoBannerAdListener::onAdClick() {
    const auto handlers = onAdClickCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoBannerAdListener::onAdClose() {
    const auto handlers = onAdCloseCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

UnifiedVivoInterstitialAdListener::UnifiedVivoInterstitialAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener") {
    Bind("onAdReady", &UnifiedVivoInterstitialAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoInterstitialAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoInterstitialAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoInterstitialAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoInterstitialAdListener::onAdClose);
}

void UnifiedVivoInterstitialAdListener::onAdReady() {
    const auto handlers = onAdReadyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoInterstitialAdListener::onAdFailed(JObjectRef vivoAdError) {
    VivoAdErrorObjectAgent error(std::move(vivoAdError));
    const auto handlers = onAdFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(error));
}

void UnifiedVivoInterstitialAdListener::onAdClick() {
    const auto handlers = onAdClickCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoInterstitialAdListener::onAdShow() {
    const auto handlers = onAdShowCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoInterstitialAdListener::onAdClose() {
    const auto handlers = onAdCloseCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

UnifiedVivoNativeExpressAdListener::UnifiedVivoNativeExpressAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener") {
    Bind("onAdReady", &UnifiedVivoNativeExpressAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoNativeExpressAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoNativeExpressAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoNativeExpressAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoNativeExpressAdListener::onAdClose);
}

void UnifiedVivoNativeExpressAdListener::onAdReady(JObjectRef view) {
    const auto handlers = onAdReadyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

void UnifiedVivoNativeExpressAdListener::onAdFailed(JObjectRef vivoAdError) {
    VivoAdErrorObjectAgent error(std::move(vivoAdError));
    const auto handlers = onAdFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(error));
}

void UnifiedVivoNativeExpressAdListener::onAdClick(JObjectRef view) {
    const auto handlers = onAdClickCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

void UnifiedVivoNativeExpressAdListener::onAdShow(JObjectRef view) {
    const auto handlers = onAdShowCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

void UnifiedVivoNativeExpressAdListener::onAdClose(JObjectRef view) {
    const auto handlers = onAdCloseCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

UnifiedVivoRewardVideoAdListener::UnifiedVivoRewardVideoAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener") {
    Bind("onAdReady", &UnifiedVivoRewardVideoAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoRewardVideoAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoRewardVideoAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoRewardVideoAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoRewardVideoAdListener::onAdClose);
    Bind("onRewardVerify", &UnifiedVivoRewardVideoAdListener::onRewardVerify);
}

void UnifiedVivoRewardVideoAdListener::onAdReady() {
    const auto handlers = onAdReadyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoRewardVideoAdListener::onAdFailed(JObjectRef vivoAdError) {
    VivoAdErrorObjectAgent error(std::move(vivoAdError));
    const auto handlers = onAdFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(error));
}

void UnifiedVivoRewardVideoAdListener::onAdClick() {
    const auto handlers = onAdClickCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoRewardVideoAdListener::onAdShow() {
    const auto handlers = onAdShowCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoRewardVideoAdListener::onAdClose() {
    const auto handlers = onAdCloseCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoRewardVideoAdListener::onRewardVerify() {
    const auto handlers = onRewardVerifyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

UnifiedVivoSplashAdListener::UnifiedVivoSplashAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener") {
    Bind("onAdShow", &UnifiedVivoSplashAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoSplashAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoSplashAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoSplashAdListener::onAdClick);
    Bind("onAdSkip", &UnifiedVivoSplashAdListener::onAdSkip);
    Bind("onAdTimeOver", &UnifiedVivoSplashAdListener::onAdTimeOver);
}

void UnifiedVivoSplashAdListener::onAdShow() {
    const auto handlers = onAdShowCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoSplashAdListener::onAdFailed(JObjectRef vivoAdError) {
    VivoAdErrorObjectAgent error(std::move(vivoAdError));
    const auto handlers = onAdFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(error));
}

void UnifiedVivoSplashAdListener::onAdReady(JObjectRef view) {
    const auto handlers = onAdReadyCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(view));
}

void UnifiedVivoSplashAdListener::onAdClick() {
    const auto handlers = onAdClickCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoSplashAdListener::onAdSkip() {
    const auto handlers = onAdSkipCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void UnifiedVivoSplashAdListener::onAdTimeOver() {
    const auto handlers = onAdTimeOverCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

}  // namespace store

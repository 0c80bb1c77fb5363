#include "javabridge/AdListeners.h"

#include <string>
#include <utility>

#include "javabridge/StoreBridge.h"

namespace store {

UnifiedVivoBannerAdListener::UnifiedVivoBannerAdListener()
    : JInterfaceProxy(std::string(storebridge::kBannerListener)) {
    Bind("onAdShow", &UnifiedVivoBannerAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoBannerAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoBannerAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoBannerAdListener::onAdClick);
    Bind("onAdClose", &UnifiedVivoBannerAdListener::onAdClose);
}

UnifiedVivoInterstitialAdListener::UnifiedVivoInterstitialAdListener()
    : JInterfaceProxy(std::string(storebridge::kInterstitialListener)) {
    Bind("onAdReady", &UnifiedVivoInterstitialAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoInterstitialAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoInterstitialAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoInterstitialAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoInterstitialAdListener::onAdClose);
}

UnifiedVivoNativeExpressAdListener::UnifiedVivoNativeExpressAdListener()
    : JInterfaceProxy(std::string(storebridge::kNativeExpressListener)) {
    Bind("onAdReady", &UnifiedVivoNativeExpressAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoNativeExpressAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoNativeExpressAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoNativeExpressAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoNativeExpressAdListener::onAdClose);
}

UnifiedVivoRewardVideoAdListener::UnifiedVivoRewardVideoAdListener()
    : JInterfaceProxy(std::string(storebridge::kRewardVideoListener)) {
    Bind("onAdReady", &UnifiedVivoRewardVideoAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoRewardVideoAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoRewardVideoAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoRewardVideoAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoRewardVideoAdListener::onAdClose);
    Bind("onRewardVerify", &UnifiedVivoRewardVideoAdListener::onRewardVerify);
}

UnifiedVivoSplashAdListener::UnifiedVivoSplashAdListener()
    : JInterfaceProxy(std::string(storebridge::kSplashListener)) {
    Bind("onAdShow", &UnifiedVivoSplashAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoSplashAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoSplashAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoSplashAdListener::onAdClick);
    Bind("onAdSkip", &UnifiedVivoSplashAdListener::onAdSkip);
    Bind("onAdTimeOver", &UnifiedVivoSplashAdListener::onAdTimeOver);
}

}  // namespace store

#include "javabridge/AdListeners.h"

#include <utility>

namespace store {

UnifiedVivoBannerAdListener::UnifiedVivoBannerAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener") {
    PreferTypedClass();
    Bind("onAdShow", &UnifiedVivoBannerAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoBannerAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoBannerAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoBannerAdListener::onAdClick);
    Bind("onAdClose", &UnifiedVivoBannerAdListener::onAdClose);
}

UnifiedVivoInterstitialAdListener::UnifiedVivoInterstitialAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener") {
    PreferTypedClass();
    Bind("onAdReady", &UnifiedVivoInterstitialAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoInterstitialAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoInterstitialAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoInterstitialAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoInterstitialAdListener::onAdClose);
}

UnifiedVivoNativeExpressAdListener::UnifiedVivoNativeExpressAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener") {
    PreferTypedClass();
    Bind("onAdReady", &UnifiedVivoNativeExpressAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoNativeExpressAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoNativeExpressAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoNativeExpressAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoNativeExpressAdListener::onAdClose);
}

UnifiedVivoRewardVideoAdListener::UnifiedVivoRewardVideoAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener") {
    PreferTypedClass();
    Bind("onAdReady", &UnifiedVivoRewardVideoAdListener::onAdReady);
    Bind("onAdFailed", &UnifiedVivoRewardVideoAdListener::onAdFailed);
    Bind("onAdClick", &UnifiedVivoRewardVideoAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoRewardVideoAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoRewardVideoAdListener::onAdClose);
    Bind("onRewardVerify", &UnifiedVivoRewardVideoAdListener::onRewardVerify);
}

UnifiedVivoSplashAdListener::UnifiedVivoSplashAdListener()
    : JInterfaceProxy("com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener") {
    PreferTypedClass();
    Bind("onAdShow", &UnifiedVivoSplashAdListener::onAdShow);
    Bind("onAdFailed", &UnifiedVivoSplashAdListener::onAdFailed);
    Bind("onAdReady", &UnifiedVivoSplashAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoSplashAdListener::onAdClick);
    Bind("onAdSkip", &UnifiedVivoSplashAdListener::onAdSkip);
    Bind("onAdTimeOver", &UnifiedVivoSplashAdListener::onAdTimeOver);
}

}  // namespace store

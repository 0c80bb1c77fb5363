/*
 * Connects Java listener interfaces to C++ handlers. Each constructor names its interface and
 * binds Java method names to member functions, so a call from Java finds its handler by name. The
 * ad units create one listener per load and add their callbacks to it.
 */
#include "storelayer/javabridge/AdListeners.h"

#include <string>
#include <utility>

#include "storelayer/javabridge/StoreBridge.h"

namespace store {

// Failure is bound here because all five listeners have it; this body runs before a derived
// constructor adds its own events.
AdListener::AdListener(std::string interfaceName) : JInterfaceProxy(std::move(interfaceName)) {
    PreferTypedClass();
    Bind("onAdFailed", &AdListener::onAdFailed);
}

UnifiedVivoBannerAdListener::UnifiedVivoBannerAdListener()
    : AdListener(std::string(storebridge::kBannerListener)) {
    // The string must match the Java method's name exactly, as the compiler cannot check one
    // against the other.
    Bind("onAdShow", &UnifiedVivoBannerAdListener::onAdShow);
    Bind("onAdReady", &UnifiedVivoBannerAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoBannerAdListener::onAdClick);
    Bind("onAdClose", &UnifiedVivoBannerAdListener::onAdClose);
}

// Serves both the image and the video interstitial, which bind the same events.
UnifiedVivoInterstitialAdListener::UnifiedVivoInterstitialAdListener()
    : AdListener(std::string(storebridge::kInterstitialListener)) {
    Bind("onAdReady", &UnifiedVivoInterstitialAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoInterstitialAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoInterstitialAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoInterstitialAdListener::onAdClose);
}

UnifiedVivoNativeExpressAdListener::UnifiedVivoNativeExpressAdListener()
    : AdListener(std::string(storebridge::kNativeExpressListener)) {
    Bind("onAdReady", &UnifiedVivoNativeExpressAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoNativeExpressAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoNativeExpressAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoNativeExpressAdListener::onAdClose);
}

UnifiedVivoRewardVideoAdListener::UnifiedVivoRewardVideoAdListener()
    : AdListener(std::string(storebridge::kRewardVideoListener)) {
    Bind("onAdReady", &UnifiedVivoRewardVideoAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoRewardVideoAdListener::onAdClick);
    Bind("onAdShow", &UnifiedVivoRewardVideoAdListener::onAdShow);
    Bind("onAdClose", &UnifiedVivoRewardVideoAdListener::onAdClose);
    // The one event the interstitial listener lacks.
    Bind("onRewardVerify", &UnifiedVivoRewardVideoAdListener::onRewardVerify);
}

// Skip and time-over stand where the other listeners have close. An ending event added here also
// needs EndingLoad in SplashAD, or it would leave the unit claimed.
UnifiedVivoSplashAdListener::UnifiedVivoSplashAdListener()
    : AdListener(std::string(storebridge::kSplashListener)) {
    Bind("onAdShow", &UnifiedVivoSplashAdListener::onAdShow);
    Bind("onAdReady", &UnifiedVivoSplashAdListener::onAdReady);
    Bind("onAdClick", &UnifiedVivoSplashAdListener::onAdClick);
    Bind("onAdSkip", &UnifiedVivoSplashAdListener::onAdSkip);
    Bind("onAdTimeOver", &UnifiedVivoSplashAdListener::onAdTimeOver);
}

}  // namespace store

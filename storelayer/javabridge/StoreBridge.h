#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store::storebridge {

// The Java side of the store that the layer calls: the bridge classes shipped in the app
// ("com.my.vivos.sdk.bridge.*"), the listener interfaces the layer implements and the ad
// error class. A fixed contract, declared once here and checked as a whole when the SDK
// starts (CheckStoreBridge).

inline constexpr std::string_view kInitializer = "com.my.vivos.sdk.bridge.VivoSDKInitializer";
inline constexpr std::string_view kSplashAD = "com.my.vivos.sdk.bridge.SplashADBridge";
inline constexpr std::string_view kBannerAD = "com.my.vivos.sdk.bridge.BannerADShowBridge";
inline constexpr std::string_view kInterstitialAD =
    "com.my.vivos.sdk.bridge.InterstitialADShowBridge";
inline constexpr std::string_view kInterstitialVideoAD =
    "com.my.vivos.sdk.bridge.InterstitialVideoADShowBridge";
inline constexpr std::string_view kRewardVideoAD =
    "com.my.vivos.sdk.bridge.RewardVideoADShowBridge";
inline constexpr std::string_view kNativeTemplateAD =
    "com.my.vivos.sdk.bridge.NativeTemplateADShowBridge";
inline constexpr std::string_view kAdError = "com.vivo.mobilead.unified.base.VivoAdError";

// The listener interfaces, implemented by the proxies of SdkCallbacks.h and AdListeners.h.
inline constexpr std::string_view kSdkInitCallback = "com.vivo.unionsdk.open.SdkInitCallback";
inline constexpr std::string_view kVInitCallback = "com.vivo.mobilead.manager.VInitCallback";
inline constexpr std::string_view kVivoAccountCallback =
    "com.vivo.unionsdk.open.VivoAccountCallback";
inline constexpr std::string_view kVivoExitCallback = "com.vivo.unionsdk.open.VivoExitCallback";
inline constexpr std::string_view kVivoRealNameInfoCallback =
    "com.vivo.unionsdk.open.VivoRealNameInfoCallback";
inline constexpr std::string_view kBannerListener =
    "com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener";
inline constexpr std::string_view kInterstitialListener =
    "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener";
inline constexpr std::string_view kNativeExpressListener =
    "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener";
inline constexpr std::string_view kRewardVideoListener =
    "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener";
inline constexpr std::string_view kSplashListener =
    "com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener";

struct Method {
    std::string_view name;
    int parameters;
    bool isStatic;
};

struct Class {
    std::string_view name;
    std::vector<Method> methods;  // public methods the layer calls; none for interfaces
};

// Every class and method of the contract.
const std::vector<Class>& Contract();

// What Java lacks of `contract`, as "<class>" for a class it cannot find and
// "<class>.<method>(<n>)" (with "static " in front for static methods) for a public method
// of that name, kind and parameter count it lacks. Empty when all is there. Throws when Java
// cannot be reached at all.
std::vector<std::string> Missing(const std::vector<Class>& contract);

// Checks the whole contract once: logs one error line naming everything missing, or nothing
// when all is there; a failure to look at all is logged the same way. Returns whether the
// contract is complete.
bool CheckStoreBridge(const std::vector<Class>& contract = Contract());

// The same check with `advice` (what the app should do) at the end of the error line. Returns
// the entries of Missing, or nothing when Java could not be looked at.
std::optional<std::vector<std::string>> ReportMissing(const std::vector<Class>& contract,
                                                      std::string_view advice);

}  // namespace store::storebridge

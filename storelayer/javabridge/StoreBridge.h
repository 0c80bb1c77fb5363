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

// The Java declarations the app's bridge classes (and the store's ad error) must have for the
// layer's calls: the types the layer passes, in Java's own words. Contract() is read from this
// table (methods by name, parameter count and staticness), and so is the app's contract
// document, written by the build (cmake/GenerateBridgeContract.cmake).
struct JavaDeclaration {
    std::string_view className;
    std::string_view declaration;  // "public [static] <type> <name>(<type> <parameter>, ...)"
};
inline constexpr JavaDeclaration kJavaDeclarations[] = {
    {kInitializer,
     "public static void InitBaseSDK(android.app.Activity activity, "
     "com.vivo.unionsdk.open.VivoAccountCallback callback)"},
    {kInitializer, "public static void InitBaseSDK_NoLogin(android.app.Activity activity)"},
    {kInitializer,
     "public static void InitADSDK(android.app.Activity activity, java.lang.String mediaId, "
     "boolean isDebugMode, com.vivo.mobilead.manager.VInitCallback callback)"},
    {kInitializer,
     "public static void ExitGame(android.app.Activity activity, "
     "com.vivo.unionsdk.open.VivoExitCallback callback)"},
    {kInitializer,
     "public static void RealNameInfo(android.app.Activity activity, "
     "com.vivo.unionsdk.open.VivoRealNameInfoCallback callback)"},
    {kInitializer, "public static void JumpGameCenter(android.app.Activity activity)"},
    {kSplashAD, "public SplashADBridge()"},
    {kSplashAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int fetchTimeout, "
     "int portraitOrLandscape, "
     "com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener listener)"},
    {kBannerAD, "public BannerADShowBridge()"},
    {kBannerAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int fetchTimeout, "
     "boolean isHorizontal, com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener "
     "listener)"},
    {kInterstitialAD, "public InterstitialADShowBridge()"},
    {kInterstitialAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int fetchTimeout, "
     "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener listener)"},
    {kInterstitialVideoAD, "public InterstitialVideoADShowBridge()"},
    {kInterstitialVideoAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int fetchTimeout, "
     "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener listener)"},
    {kRewardVideoAD, "public RewardVideoADShowBridge()"},
    {kRewardVideoAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int fetchTimeout, "
     "boolean isMuted, com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener "
     "listener)"},
    {kNativeTemplateAD, "public NativeTemplateADShowBridge()"},
    {kNativeTemplateAD,
     "public void LoadAD(android.app.Activity activity, java.lang.String posId, int videoPolicy, "
     "int[] adPos, boolean isHorizontal, int fetchTimeout, "
     "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener listener)"},
    // Every ad bridge class has these two as well.
    {kSplashAD, "public void ShowAD()"},
    {kSplashAD, "public void DestroyAD()"},
    {kBannerAD, "public void ShowAD()"},
    {kBannerAD, "public void DestroyAD()"},
    {kInterstitialAD, "public void ShowAD()"},
    {kInterstitialAD, "public void DestroyAD()"},
    {kInterstitialVideoAD, "public void ShowAD()"},
    {kInterstitialVideoAD, "public void DestroyAD()"},
    {kRewardVideoAD, "public void ShowAD()"},
    {kRewardVideoAD, "public void DestroyAD()"},
    {kNativeTemplateAD, "public void ShowAD()"},
    {kNativeTemplateAD, "public void DestroyAD()"},
    {kAdError, "public int getCode()"},
    {kAdError, "public java.lang.String getMsg()"},
};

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

// The manager's ad presentations: creating the six units, the request of each ad kind with its
// pacing, the native fallback, the loading text and the privacy-policy link.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/javabridge/AndroidNativeTools.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/UINode.h"
#include "storelayer/sdk/ConstantValue.h"
#include "storelayer/sdk/ConstantValueSettings.h"
#include "storelayer/sdk/ManagerPort.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store {
namespace {

// A unit copies its callback fields into the proxy of each load when the load is requested.
// A presentation therefore sets its handlers on the field, requests the load, and puts the
// field back as it was: the handlers serve that one load, nothing piles up across requests,
// and what others put on the field stays.
enum class How { Append, Replace };

template <class... Args>
class ForThisLoad {
  public:
    ForThisLoad(Callback<Args...>& field, Callback<Args...> handler, How how)
        : field_(field), saved_(field) {
        field_ = how == How::Append ? saved_ + handler : handler;
    }
    ~ForThisLoad() { field_ = saved_; }
    ForThisLoad(const ForThisLoad&) = delete;
    ForThisLoad& operator=(const ForThisLoad&) = delete;

  private:
    Callback<Args...>& field_;
    Callback<Args...> saved_;
};

// Shows the ad on the unit whose load the handler serves, while the manager that installed it
// lives. The handler must not own the unit (the unit owns its Java bridge object, which holds
// the load's listener, which holds the handler, and Java cannot collect a cycle through a
// global reference); the load itself keeps the unit until it ends. An event that arrives
// after the manager is gone does nothing; the manager is held while the show is requested.
template <class Unit>
auto ShowOn(std::weak_ptr<Component> manager, const std::shared_ptr<Unit>& unit) {
    return [manager = std::move(manager), weak = std::weak_ptr<Unit>(unit)](const auto&...) {
        const auto alive = manager.lock();
        if (!alive) return;
        if (auto loaded = weak.lock()) loaded->ShowAD();
    };
}

constexpr auto kAppend = How::Append;
constexpr auto kReplace = How::Replace;

// The unit a field holds, or null after one error line naming the field (InitSDK has not
// run, or the unit could not be made).
template <class Unit>
Unit* Present(const std::shared_ptr<Unit>& unit, const char* field) {
    if (!unit) LogError(std::string("VivoSDKManager.") + field + " is not created yet");
    return unit.get();
}

// A unit of the kind, or none: without its bridge class (named in the start-up line) or when
// making it failed (logged).
template <class Unit>
std::shared_ptr<Unit> MakeUnit(std::string_view postId, const std::shared_ptr<ManagerPort>& port,
                               const std::vector<std::string>& missing) {
    if (std::find(missing.begin(), missing.end(), Unit::kBridgeClass) != missing.end())
        return nullptr;
    std::shared_ptr<Unit> unit;
    static const std::string prefix =
        "AD SDK Bridge: " + std::string(Unit::kName) + " could not be created: ";
    LoggingFailure(prefix, [&] { unit = std::make_shared<Unit>(std::string(postId), port); });
    return unit;
}

UINode* SetNode(UINode* node, const char* field) {
    if (node == nullptr) LogError(std::string("VivoSDKManager.") + field + " is not set");
    return node;
}

}  // namespace

void VivoSDKManager::CreateADs() {
    const auto& missing = MissingStoreBridge();
    AD_SplashAD = MakeUnit<SplashAD>(ConstantValue::vivo_SplashAD, port_, missing);
    AD_BannerAD = MakeUnit<BannerAD>(ConstantValue::vivo_BannerAD, port_, missing);
    AD_InterstitialAD = MakeUnit<InterstitialAD>(ConstantValue::vivo_InterAD, port_, missing);
    AD_InterstitialVideoAD =
        MakeUnit<InterstitialVideoAD>(ConstantValue::vivo_InterVideoAD, port_, missing);
    AD_RewardVideoAD = MakeUnit<RewardVideoAD>(ConstantValue::vivo_RewardVideoAD, port_, missing);
    AD_NativeTemplateAD =
        MakeUnit<NativeTemplateAD>(ConstantValue::vivo_NativeTemplateAD, port_, missing);

    for (ADBridge* unit : Units())
        if (unit != nullptr) unit->fetchTimeout = FETCH_TIME_OUT;

    LogInfo("AD SDK Bridge 创建完毕");
}

std::array<ADBridge*, 6> VivoSDKManager::Units() const {
    return {AD_SplashAD.get(),       AD_BannerAD.get(),
            AD_InterstitialAD.get(), AD_InterstitialVideoAD.get(),
            AD_RewardVideoAD.get(),  AD_NativeTemplateAD.get()};
}

void VivoSDKManager::EndLoadsOfUnits() noexcept {
    for (ADBridge* unit : Units())
        if (unit != nullptr) unit->EndLoads();
}

// The ready handlers below show the ad on the unit whose load they serve. They run on an SDK
// thread, where reading the manager's unit fields would race with a new InitSDK replacing them.

void VivoSDKManager::ShowSplash() {
    auto unit = AD_SplashAD;
    if (!Present(unit, "AD_SplashAD")) return;
    SplashAD& splash = *unit;
    ForThisLoad ready(splash.onAdReadyCallback,
                      Callback<JObjectRef>(ShowOn(weak_from_this(), unit)), kAppend);
    ForThisLoad shown(splash.onAdShowCallback, Callback<>([] { LogInfo("SplashAD广告展示成功"); }),
                      kAppend);
    ForThisLoad timeOver(splash.onAdTimeOverCallback,
                         Callback<>([] { LogInfo("SplashAD广告展示超时"); }), kAppend);
    splash.LoadAD();
}

void VivoSDKManager::ShowBanner() {
    auto unit = AD_BannerAD;
    if (!Present(unit, "AD_BannerAD")) return;
    BannerAD& banner = *unit;
    if (!banner.IsCanLoadAD()) {
        LogInfo("TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载");
        return;
    }
    ForThisLoad ready(banner.onAdReadyCallback,
                      bannerReady_.For(unit, [&] { return ShowOn(weak_from_this(), unit); }),
                      kAppend);
    banner.LoadAD();
}

void VivoSDKManager::ShowInterstitialAdA() {
    LogInfo("ShowAd");
    if (intervalTime <= 5.0f) return;
    intervalTime = 0;
    ShowInterstitial();
}

void VivoSDKManager::ShowInterstitial() {
    // The registered manager's unit; with one manager, this one's.
    const VivoSDKManager* registered = TryInstance();
    auto unit = (registered != nullptr ? *registered : *this).AD_InterstitialAD;
    if (!Present(unit, "AD_InterstitialAD")) return;
    InterstitialAD& interstitial = *unit;
    const std::string postId(ConstantValue::vivo_InterAD);
    {
        std::weak_ptr<Component> self = weak_from_this();
        ForThisLoad ready(interstitial.onAdReadyCallback,
                          Callback<>(ShowOn(weak_from_this(), unit)), kAppend);
        // The fallback reads the UI layout, which belongs to the main loop thread.
        ForThisLoad failed(
            interstitial.onAdFailedCallback,
            Callback<VivoAdErrorObjectAgent>([self](const VivoAdErrorObjectAgent&) {
                MainThread().Post("VivoSDKManager.ShowNativeAD_A", [self] {
                    if (auto manager = std::static_pointer_cast<VivoSDKManager>(self.lock()))
                        manager->ShowNativeAD_A();
                });
            }),
            kAppend);
        interstitial.LoadAD(postId);
    }
    LogInfo("TestAD:OnClickIntersitialAD:开始加载IntersitialAD广告,PostID:" + postId);
}

void VivoSDKManager::ShowInterstitialVideoAD() {
    LogInfo("ShowAd");
    if (intervalTime <= 7.0f) return;
    intervalTime = 0;
    auto unit = AD_InterstitialVideoAD;
    if (!Present(unit, "AD_InterstitialVideoAD")) return;
    InterstitialVideoAD& video = *unit;
    if (!video.IsCanLoadAD()) {
        LogInfo("TestAD:OnClickIntersitialVideoAD:InterstitialVideoAD广告正在加载中，无需重复加载");
        return;
    }
    const std::string postId(ConstantValue::vivo_InterVideoAD);
    {
        ForThisLoad ready(video.onAdReadyCallback, Callback<>(ShowOn(weak_from_this(), unit)),
                          kAppend);
        video.LoadAD(postId);
    }
    LogInfo("TestAD:OnClickIntersitiaVideoAD:开始加载IntersitialVideoAD广告,PostID:" + postId);
}

void VivoSDKManager::ShowNativeAD(UIRect* adTargetPosSize) {
    auto unit = AD_NativeTemplateAD;
    if (!Present(unit, "AD_NativeTemplateAD")) return;
    NativeTemplateAD& native = *unit;
    native.videoPolicy = 1;
    native.SetTargetPos(adTargetPosSize);
    ForThisLoad ready(
        native.onAdReadyCallback,
        Callback<JObjectRef>([show = ShowOn(weak_from_this(), unit)](const JObjectRef& view) {
            LogInfo("AdReady");
            show(view);
        }),
        kReplace);
    ForThisLoad failed(native.onAdFailedCallback,
                       Callback<VivoAdErrorObjectAgent>(
                           [](const VivoAdErrorObjectAgent&) { LogInfo("onAdFailed"); }),
                       kReplace);
    ForThisLoad shown(native.onAdShowCallback,
                      Callback<JObjectRef>([](const JObjectRef&) { LogInfo("onAdShow"); }),
                      kReplace);
    native.LoadAD();
}

void VivoSDKManager::ShowNativeAD_A() {
    if (ReportIfGone(trect, "VivoSDKManager.trect")) return;
    UIRect* target = trect.Get();
    // A rectangle outside any UI root (or none) is logged, as every failure of the fallback.
    const bool placed = LoggingFailure("VivoSDKManager.ShowNativeAD_A failed: ", [&] {
        const FrameLayout layout = AndroidNativeTools::CreateAndroidFrameLayout(target);
        LogInfo("x:" + std::to_string(layout[0]) + "y:" + std::to_string(layout[1]));
    });
    if (placed) ShowNativeAD(target);
}

void VivoSDKManager::ShowRewardVideo(Callback<> reward) {
    auto unit = AD_RewardVideoAD;
    if (!Present(unit, "AD_RewardVideoAD")) return;
    RewardVideoAD& video = *unit;
    if (!video.IsCanLoadAD()) {
        LogInfo("TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载");
        return;
    }
    ForThisLoad ready(video.onAdReadyCallback,
                      rewardReady_.For(unit, [&] { return ShowOn(weak_from_this(), unit); }),
                      kReplace);
    // The reward changes game state, which the main loop thread owns. A verification that
    // arrives after this manager is gone grants nothing. The game passes the same action each
    // time: its handler is made once and installed again.
    if (!rewardVerified_.handler || !(rewardVerified_.reward == reward)) {
        rewardVerified_.handler = Callback<>([manager = weak_from_this(), reward] {
            if (manager.expired()) return;
            MainThread().Post("VivoSDKManager.ShowRewardVideo reward", [reward] { reward(); });
        });
        rewardVerified_.reward = std::move(reward);
    }
    ForThisLoad verified(video.onRewardVerifyCallback, rewardVerified_.handler, kReplace);
    static const std::string postId(ConstantValue::vivo_RewardVideoAD);
    video.LoadAD(postId);
}

void VivoSDKManager::Privacy() {
    Application().OpenUrl(STORE_PRIVACY_POLICY_URL);
}

void VivoSDKManager::ShowTxt() {
    if (ReportIfGone(loadingTxt, "VivoSDKManager.loadingTxt")) return;
    UINode* text = SetNode(loadingTxt.Get(), "loadingTxt");
    if (text == nullptr) return;
    text->Show();
    CancelInvoke("TxtHide");
    Invoke("TxtHide", 2.0);
}

void VivoSDKManager::TxtHide() {
    if (ReportIfGone(loadingTxt, "VivoSDKManager.loadingTxt")) return;
    if (UINode* text = SetNode(loadingTxt.Get(), "loadingTxt")) text->Hide();
}

}  // namespace store

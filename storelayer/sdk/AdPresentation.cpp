// The manager's ad presentations: creating the six units, the request of each ad kind with its
// pacing, the native fallback, the loading text and the privacy-policy link.

#include <stdexcept>
#include <string>
#include <utility>

#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/javabridge/AndroidNativeTools.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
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

template <class Unit>
Unit& Require(const std::shared_ptr<Unit>& unit, const char* field) {
    if (!unit)
        throw std::logic_error(std::string("VivoSDKManager.") + field + " is not created yet");
    return *unit;
}

UINode& RequireNode(UINode* node, const char* field) {
    if (node == nullptr)
        throw std::logic_error(std::string("VivoSDKManager.") + field + " is not set");
    return *node;
}

}  // namespace

void VivoSDKManager::CreateADs() {
    AD_SplashAD = std::make_shared<SplashAD>(std::string(ConstantValue::vivo_SplashAD), port_);
    AD_BannerAD = std::make_shared<BannerAD>(std::string(ConstantValue::vivo_BannerAD), port_);
    AD_InterstitialAD =
        std::make_shared<InterstitialAD>(std::string(ConstantValue::vivo_InterAD), port_);
    AD_InterstitialVideoAD =
        std::make_shared<InterstitialVideoAD>(std::string(ConstantValue::vivo_InterVideoAD), port_);
    AD_RewardVideoAD =
        std::make_shared<RewardVideoAD>(std::string(ConstantValue::vivo_RewardVideoAD), port_);
    AD_NativeTemplateAD = std::make_shared<NativeTemplateAD>(
        std::string(ConstantValue::vivo_NativeTemplateAD), port_);

    AD_SplashAD->fetchTimeout = FETCH_TIME_OUT;
    AD_BannerAD->fetchTimeout = FETCH_TIME_OUT;
    AD_InterstitialAD->fetchTimeout = FETCH_TIME_OUT;
    AD_InterstitialVideoAD->fetchTimeout = FETCH_TIME_OUT;
    AD_RewardVideoAD->fetchTimeout = FETCH_TIME_OUT;
    AD_NativeTemplateAD->fetchTimeout = FETCH_TIME_OUT;

    LogInfo("AD SDK Bridge 创建完毕");
}

void VivoSDKManager::EndLoadsOfUnits() noexcept {
    const std::shared_ptr<ADBridge> units[] = {AD_SplashAD,       AD_BannerAD,
                                               AD_InterstitialAD, AD_InterstitialVideoAD,
                                               AD_RewardVideoAD,  AD_NativeTemplateAD};
    for (const auto& unit : units)
        if (unit) unit->EndLoads();
}

// The ready handlers below show the ad on the unit whose load they serve. They run on an SDK
// thread, where reading the manager's unit fields would race with a new InitSDK replacing them.

void VivoSDKManager::ShowSplash() {
    auto unit = AD_SplashAD;
    SplashAD& splash = Require(unit, "AD_SplashAD");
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
    BannerAD& banner = Require(unit, "AD_BannerAD");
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
    auto unit = Instance().AD_InterstitialAD;
    InterstitialAD& interstitial = Require(unit, "AD_InterstitialAD");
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
    InterstitialVideoAD& video = Require(unit, "AD_InterstitialVideoAD");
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
    NativeTemplateAD& native = Require(unit, "AD_NativeTemplateAD");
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
    const FrameLayout layout = AndroidNativeTools::CreateAndroidFrameLayout(target);
    LogInfo("x:" + std::to_string(layout[0]) + "y:" + std::to_string(layout[1]));
    ShowNativeAD(target);
}

void VivoSDKManager::ShowRewardVideo(Callback<> reward) {
    auto unit = AD_RewardVideoAD;
    RewardVideoAD& video = Require(unit, "AD_RewardVideoAD");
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
    RequireNode(loadingTxt.Get(), "loadingTxt").Show();
    CancelInvoke("TxtHide");
    Invoke("TxtHide", 2.0);
}

void VivoSDKManager::TxtHide() {
    if (ReportIfGone(loadingTxt, "VivoSDKManager.loadingTxt")) return;
    RequireNode(loadingTxt.Get(), "loadingTxt").Hide();
}

}  // namespace store

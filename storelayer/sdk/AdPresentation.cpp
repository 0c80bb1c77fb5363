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
#include "storelayer/ads/ShowOn.h"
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

// The handlers the manager's requests give the loads of one unit, made once per unit: each
// request passes the same ones, so an accepted request allocates no handler (the request
// allocates its load's listener and runnable only; bench/ManagerBench.cpp). Main loop thread.
template <class Unit>
class HandlersFor {
  public:
    using Handlers = typename Unit::LoadHandlers;
    // The handlers for `unit`, made by `make` only when the unit has changed.
    template <class Make>
    Handlers& Of(const std::shared_ptr<Unit>& unit, Make make) {
        if (made_.lock() != unit) {
            handlers_ = make();
            made_ = unit;
        }
        return handlers_;
    }

  private:
    std::weak_ptr<Unit> made_;
    Handlers handlers_;
};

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

struct VivoSDKManager::Presentations {
    HandlersFor<SplashAD> splash;
    HandlersFor<BannerAD> banner;
    HandlersFor<InterstitialAD> interstitial;
    HandlersFor<InterstitialVideoAD> interstitialVideo;
    HandlersFor<NativeTemplateAD> native;
    HandlersFor<RewardVideoAD> reward;
    // The game's action that reward's verification handler grants.
    Callback<> rewardAction;
};

VivoSDKManager::Presentations& VivoSDKManager::LoadHandlers() {
    if (!presentations_) presentations_ = std::make_shared<Presentations>();
    return *presentations_;
}

void VivoSDKManager::CreateADs() {
    const std::vector<std::string> missing = MissingStoreBridge();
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

// Each request gives its load its own handlers (LoadAD with handlers); what others put on the
// unit fields serves every load, the manager's included, and stays. The ready handlers show the
// ad on the unit whose load they serve (ShowOn): they run on an SDK thread, where reading the
// manager's unit fields would race with a new InitSDK replacing them.

void VivoSDKManager::ShowSplash() {
    auto unit = AD_SplashAD;
    if (!Present(unit, "AD_SplashAD")) return;
    const auto& own = LoadHandlers().splash.Of(unit, [&] {
        SplashAD::LoadHandlers made;
        made.onAdReadyCallback = ShowOn(weak_from_this(), unit);
        made.onAdShowCallback = [] { LogInfo("SplashAD广告展示成功"); };
        made.onAdTimeOverCallback = [] { LogInfo("SplashAD广告展示超时"); };
        return made;
    });
    unit->LoadAD(own);
}

void VivoSDKManager::ShowBanner() {
    auto unit = AD_BannerAD;
    if (!Present(unit, "AD_BannerAD")) return;
    if (!unit->IsCanLoadAD()) {
        LogInfo("TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载");
        return;
    }
    const auto& own = LoadHandlers().banner.Of(unit, [&] {
        BannerAD::LoadHandlers made;
        made.onAdReadyCallback = ShowOn(weak_from_this(), unit);
        return made;
    });
    unit->LoadAD(own);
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
    const std::string postId(ConstantValue::vivo_InterAD);
    const auto& own = LoadHandlers().interstitial.Of(unit, [&] {
        InterstitialAD::LoadHandlers made;
        made.onAdReadyCallback = ShowOn(weak_from_this(), unit);
        // The fallback reads the UI layout, which belongs to the main loop thread.
        made.onAdFailedCallback = [self = weak_from_this()](const VivoAdErrorObjectAgent&) {
            MainThread().Post("VivoSDKManager.ShowNativeAD_A", [self] {
                if (auto manager = std::static_pointer_cast<VivoSDKManager>(self.lock()))
                    manager->ShowNativeAD_A();
            });
        };
        return made;
    });
    unit->LoadAD(postId, own);
    LogInfo("TestAD:OnClickIntersitialAD:开始加载IntersitialAD广告,PostID:" + postId);
}

void VivoSDKManager::ShowInterstitialVideoAD() {
    LogInfo("ShowAd");
    if (intervalTime <= 7.0f) return;
    intervalTime = 0;
    auto unit = AD_InterstitialVideoAD;
    if (!Present(unit, "AD_InterstitialVideoAD")) return;
    if (!unit->IsCanLoadAD()) {
        LogInfo("TestAD:OnClickIntersitialVideoAD:InterstitialVideoAD广告正在加载中，无需重复加载");
        return;
    }
    const std::string postId(ConstantValue::vivo_InterVideoAD);
    const auto& own = LoadHandlers().interstitialVideo.Of(unit, [&] {
        InterstitialVideoAD::LoadHandlers made;
        made.onAdReadyCallback = ShowOn(weak_from_this(), unit);
        return made;
    });
    unit->LoadAD(postId, own);
    LogInfo("TestAD:OnClickIntersitiaVideoAD:开始加载IntersitialVideoAD广告,PostID:" + postId);
}

void VivoSDKManager::ShowNativeAD(UIRect* adTargetPosSize) {
    auto unit = AD_NativeTemplateAD;
    if (!Present(unit, "AD_NativeTemplateAD")) return;
    unit->videoPolicy = 1;
    unit->SetTargetPos(adTargetPosSize);
    // Its ready, failure and show events hear these instead of the fields; click and close
    // hear the fields.
    const auto& own = LoadHandlers().native.Of(unit, [&] {
        NativeTemplateAD::LoadHandlers made;
        made.onAdReadyCallback = [show = ShowOn(weak_from_this(), unit)](const JObjectRef& view) {
            LogInfo("AdReady");
            show(view);
        };
        made.onAdFailedCallback = [](const VivoAdErrorObjectAgent&) { LogInfo("onAdFailed"); };
        made.onAdShowCallback = [](const JObjectRef&) { LogInfo("onAdShow"); };
        return made;
    });
    unit->LoadAD(own, OwnHandlers::InsteadOfFields);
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
    if (!unit->IsCanLoadAD()) {
        LogInfo("TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载");
        return;
    }
    Presentations& presentations = LoadHandlers();
    auto& own = presentations.reward.Of(unit, [&] {
        RewardVideoAD::LoadHandlers made;
        made.onAdReadyCallback = ShowOn(weak_from_this(), unit);
        return made;
    });
    // The reward changes game state, which the main loop thread owns. A verification that
    // arrives after this manager is gone grants nothing. The game passes the same action each
    // time: its handler is made once and given again. The load copies it, so a later request
    // with another action leaves an earlier load's reward as it was.
    if (own.onRewardVerifyCallback.IsEmpty() || !(presentations.rewardAction == reward)) {
        own.onRewardVerifyCallback = [manager = weak_from_this(), reward] {
            if (manager.expired()) return;
            MainThread().Post("VivoSDKManager.ShowRewardVideo reward", [reward] { reward(); });
        };
        presentations.rewardAction = std::move(reward);
    }
    // Its ready and verification events hear these instead of the fields.
    static const std::string postId(ConstantValue::vivo_RewardVideoAD);
    unit->LoadAD(postId, own, OwnHandlers::InsteadOfFields);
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

// The console's five ad tests. Each takes its unit from the manager, requests a load of its
// placement with handlers of its own for that load (the unit's fields stay as they are), and
// reports what the load hears as console lines. The banner and rewarded video tests first test the
// unit's throttle window; a press inside it only writes its log line.

#include <memory>
#include <string>
#include <string_view>

#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/ShowOn.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/diagnostics/TestAD.h"
#include "storelayer/platform/Log.h"
#include "storelayer/sdk/ConstantValue.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::Script::Test {
namespace {

// The manager's unit, or null after a clear error line (no manager, or no unit before the
// first InitSDK or where it could not be created).
template <class Unit>
std::shared_ptr<Unit> TakeUnit(std::shared_ptr<Unit> VivoSDKManager::*field, const char* name) {
    VivoSDKManager* manager = TestAD::TheManager();
    std::shared_ptr<Unit> unit = manager != nullptr ? manager->*field : nullptr;
    if (manager != nullptr && !unit) {
        LogError(std::string("TestAD: VivoSDKManager.") + name +
                 " is not created yet (press the SDK initialisation first)");
    }
    return unit;
}

// The unit when it may load now, or null; a press inside its throttle window only logs
// `busyLine`.
template <class Unit>
std::shared_ptr<Unit> TakeLoadableUnit(std::shared_ptr<Unit> VivoSDKManager::*field,
                                       const char* name, std::string_view busyLine) {
    std::shared_ptr<Unit> unit = TakeUnit(field, name);
    if (unit && !unit->IsCanLoadAD()) {
        LogInfo(busyLine);
        return nullptr;
    }
    return unit;
}

// Asks the unit that loaded the ad to show it, while the manager lives.
template <class Unit>
auto Show(const std::shared_ptr<Unit>& unit) {
    VivoSDKManager* manager = VivoSDKManager::TryInstance();
    return ShowOn(manager != nullptr ? manager->weak_from_this() : std::weak_ptr<Component>(),
                  unit);
}

}  // namespace

Callback<VivoAdErrorObjectAgent> TestAD::Failure(std::string prefix) {
    return [console = Self(), prefix = std::move(prefix)](const VivoAdErrorObjectAgent& e) {
        console->ShowMessage(prefix + e.toString(), LogFlag::Error);
    };
}

void TestAD::OnClickShowSplashAD() {
    const std::string postId(ConstantValue::vivo_SplashAD);
    ShowPostId(postId);
    auto unit = TakeUnit(&VivoSDKManager::AD_SplashAD, "AD_SplashAD");
    if (!unit) return;
    SplashAD::LoadHandlers press;
    press.onAdReadyCallback = Show(unit);
    press.onAdShowCallback = Line("展示SplashAD广告成功");
    press.onAdFailedCallback = Failure("加载SplashAD广告失败：");
    press.onAdClickCallback = Line("点击SplashAD广告");
    press.onAdTimeOverCallback = Line("SplashAD广告加载超时");
    unit->LoadAD(postId, press);
}

template <class Unit>
void TestAD::TestInterstitial(const std::string& postId,
                              std::shared_ptr<Unit> VivoSDKManager::*field,
                              const std::string& kind) {
    ShowPostId(postId);
    auto unit = TakeUnit(field, ("AD_" + kind).c_str());
    if (!unit) return;
    typename Unit::LoadHandlers press;
    press.onAdReadyCallback = Callback<>(Line("准备" + kind + "广告成功")) + Callback<>(Show(unit));
    press.onAdShowCallback = Line("展示" + kind + "广告成功");
    press.onAdFailedCallback = Failure("加载" + kind + "广告失败：");
    press.onAdClickCallback = Line("点击" + kind + "广告");
    press.onAdCloseCallback = Line("关闭" + kind + "广告");
    unit->LoadAD(postId, press);
}

void TestAD::OnClickIntersitialAD() {
    TestInterstitial(std::string(ConstantValue::vivo_InterAD), &VivoSDKManager::AD_InterstitialAD,
                     "InterstitialAD");
}

void TestAD::OnClickShowInterVideoAD() {
    TestInterstitial(std::string(ConstantValue::vivo_InterVideoAD),
                     &VivoSDKManager::AD_InterstitialVideoAD, "InterstitialVideoAD");
}

void TestAD::OnClickBannerAD() {
    const std::string postId(ConstantValue::vivo_BannerAD);
    ShowPostId(postId);
    auto unit = TakeLoadableUnit(&VivoSDKManager::AD_BannerAD, "AD_BannerAD",
                                 "TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载");
    if (!unit) return;
    BannerAD::LoadHandlers press;
    press.onAdReadyCallback =
        Callback<JObjectRef>(Show(unit)) + Callback<JObjectRef>(Line("准备BannerAD广告AdReady"));
    press.onAdShowCallback = Line("展示BannerAD广告:AdShow");
    press.onAdFailedCallback = Failure("展示BannerAD广告:AdFailed：");
    press.onAdClickCallback = Line("点击BannerAD广告AdClick");
    press.onAdCloseCallback = Line("关闭BannerAD广告：AdClose");
    unit->LoadAD(postId, press);
    LogInfo("TestAD:OnClickBannerAD():开始加载BannerAD广告,PostID:" + postId);
}

void TestAD::OnClickShowRewardedVideoAD() {
    // The post id field keeps what it shows.
    const std::string postId(ConstantValue::vivo_RewardVideoAD);
    auto unit = TakeLoadableUnit(
        &VivoSDKManager::AD_RewardVideoAD, "AD_RewardVideoAD",
        "TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载");
    if (!unit) return;
    RewardVideoAD::LoadHandlers press;
    press.onAdReadyCallback = Callback<>(Line("准备激励视频广告成功")) + Callback<>(Show(unit));
    press.onAdShowCallback = Line("展示激励视频广告成功");
    press.onAdFailedCallback = Failure("加载激励视频广告失败：");
    press.onAdCloseCallback = Line("关闭激励视频广告");
    press.onRewardVerifyCallback = Line("激励视频广告验证成功，奖励：");
    unit->LoadAD(postId, press);
}

}  // namespace store::Script::Test

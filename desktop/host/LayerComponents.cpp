#include "desktop/host/LayerComponents.h"

#include "diagnostics/TestAD.h"
#include "launch/OPermissionHandler.h"
#include "sdk/VivoSDKManager.h"

namespace store::desktop {

void RegisterLayerComponents(ComponentRegistry& registry) {
    registry.Register<VivoSDKManager>("VivoSDKManager")
        .Field("isDebugMode", &VivoSDKManager::isDebugMode)
        .Field("loginAndRealName", &VivoSDKManager::loginAndRealName)
        .Field("FETCH_TIME_OUT", &VivoSDKManager::FETCH_TIME_OUT)
        .Field("bannerClickNum", &VivoSDKManager::bannerClickNum)
        .Field("intervalTime", &VivoSDKManager::intervalTime)
        .Field("loadingTxt", &VivoSDKManager::loadingTxt)
        .Field("trect", &VivoSDKManager::trect)
        .Field("bannerTime", &VivoSDKManager::bannerTime)
        .Field("isFirstOpenPrivacy", &VivoSDKManager::isFirstOpenPrivacy)
        .Operation("InitSDK", &VivoSDKManager::InitSDK)
        .Operation("ExitGame", &VivoSDKManager::ExitGame)
        .Operation("RealNameInfo", &VivoSDKManager::RealNameInfo)
        .Operation("JumpGameCenter", &VivoSDKManager::JumpGameCenter);

    using Script::Test::TestAD;
    registry.Register<TestAD>("TestAD")
        .Field("txt_info", &TestAD::txt_info)
        .Field("input_ADPostID", &TestAD::input_ADPostID)
        .Field("input_AppID", &TestAD::input_AppID)
        .Field("input_APPSercet", &TestAD::input_APPSercet)
        .Operation("OnClickClearInfo", &TestAD::OnClickClearInfo)
        .Operation("OnClickGetPermission", &TestAD::OnClickGetPermission)
        .Operation("OnClickInitSDK", &TestAD::OnClickInitSDK)
        .Operation("OnClickShowSplashAD", &TestAD::OnClickShowSplashAD)
        .Operation("OnClickIntersitialAD", &TestAD::OnClickIntersitialAD)
        .Operation("OnClickShowInterVideoAD", &TestAD::OnClickShowInterVideoAD)
        .Operation("OnClickBannerAD", &TestAD::OnClickBannerAD)
        .Operation("OnClickShowRewardedVideoAD", &TestAD::OnClickShowRewardedVideoAD)
        .Operation("OnClickJumpGameCenter", &TestAD::OnClickJumpGameCenter)
        .Operation("OnClickRealName", &TestAD::OnClickRealName);

    // The game calls RequestNecessaryPermissions from code; screen data only places it.
    registry.Register<OPermissionHandler>("OPermissionHandler");
}

}  // namespace store::desktop

/*
 * Ties the names that screen data uses to C++ component types, their data members and their member
 * functions, all entered in the one ComponentRegistry passed in. DesktopStack's constructor runs
 * it right after creating the host and before starting the activity, so the names are in place
 * before the first frame is stepped. No component's operation runs here.
 */
#include "desktop/host/LayerComponents.h"

#include "storelayer/launch/LinkText.h"
#include "storelayer/launch/UIPrivacy.h"
#include "storelayer/diagnostics/TestAD.h"
#include "storelayer/launch/OPermissionHandler.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop {

// The compiler checks the member pointers but not the strings: renaming a C++ member breaks the
// build here, while changing a string still builds and leaves screen data that uses the old name
// without a match.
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

    // The consent gate; LoadScene is its own named operation (the delayed hand-over).
    registry.Register<UIPrivacy>("UIPrivacy")
        .Field("scene_name", &UIPrivacy::scene_name)
        .Field("UI_MainPanel", &UIPrivacy::UI_MainPanel)
        .Field("UI_AdminPanel", &UIPrivacy::UI_AdminPanel)
        .Field("UI_PrivacyPanel", &UIPrivacy::UI_PrivacyPanel)
        .Field("jkzg", &UIPrivacy::jkzg)
        .Operation("LoadJKZG", &UIPrivacy::LoadJKZG)
        .Operation("OnClickAllow", &UIPrivacy::OnClickAllow)
        .Operation("OnClickNotAllow", &UIPrivacy::OnClickNotAllow)
        .Operation("YSZC", &UIPrivacy::YSZC);

    // onLinkClicked is registered as a field, not as an operation, so LinkText offers screen data
    // two members to fill in and no operation to name.
    registry.Register<LinkText>("LinkText")
        .Field("uiText", &LinkText::uiText)
        .Field("onLinkClicked", &LinkText::onLinkClicked);
    using Script::Test::TestAD;
    // The key is the bare class name, without Script::Test. The strings repeat the members'
    // spelling letter for letter, and screen data has to use that same spelling.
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

#include "desktop/host/LayerComponents.h"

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
}

}  // namespace store::desktop

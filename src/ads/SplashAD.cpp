#include "ads/SplashAD.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "ads/LoadErrorLog.h"
#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

SplashAD::SplashAD(const std::string& placementId)
    : ADBridge(placementId), postId(placementId), mSplashAdBridge(NewBridgeObject(kBridgeClass)) {}

void SplashAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(postId);
}

void SplashAD::LoadAD(const std::string& placementId) {
    ADBridge::LoadAD(placementId);
    if (!Application().IsMobilePlatform()) return;
    try {
        RequestLoad(placementId);
    } catch (...) {
        LogLoadError("SplashAd Error: ", std::current_exception());
    }
}

void SplashAD::RequestLoad(const std::string& placementId) {
    LogInfo("SplashAD:LoadAD  开始构建");

    auto listener = std::make_shared<UnifiedVivoSplashAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdFailedCallback += onAdFailedCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdSkipCallback += onAdSkipCallback;
    listener->onAdTimeOverCallback += onAdTimeOverCallback;

    JObjectRef activity = TakeActivity();
    const std::int32_t portraitOrLandscape = IsLandscapeScreen() ? 2 : 1;

    auto self = SharedAs<SplashAD>();
    PostToUiThread(activity, "SplashAD.LoadAD", [self = std::move(self), activity, placementId, portraitOrLandscape,
                              listener = std::move(listener)] {
        if (!self->mSplashAdBridge) return;
        const JArgs args{activity, placementId, self->fetchTimeout.load(), portraitOrLandscape,
                         listener};
        self->mSplashAdBridge.Call<void>("LoadAD", args);
    });
}

void SplashAD::ShowAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mSplashAdBridge, "SplashAD", "ShowAD");
}

void SplashAD::DestroyAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mSplashAdBridge, "SplashAD", "DestroyAD");
}

}  // namespace store

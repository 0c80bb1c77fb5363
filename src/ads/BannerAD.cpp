#include "ads/BannerAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

BannerAD::BannerAD(const std::string& postId)
    : ADBridge(postId), mBannerAdBridge(NewBridgeObject(kBridgeClass)) {}

void BannerAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void BannerAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform()) return;

    const bool isHorizontal = IsLandscapeScreen();

    auto listener = std::make_shared<UnifiedVivoBannerAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdFailedCallback += onAdFailedCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += onAdCloseCallback;

    JObjectRef activity = TakeActivity();

    auto self = SharedAs<BannerAD>();
    PostToUiThread(activity, "BannerAD.LoadAD", [self = std::move(self), activity, postId, isHorizontal,
                              listener = std::move(listener)] {
        if (!self->mBannerAdBridge) return;
        const JArgs args{activity, postId, self->fetchTimeout.load(), isHorizontal, listener};
        self->mBannerAdBridge.Call<void>("LoadAD", args);
    });
}

void BannerAD::ShowAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mBannerAdBridge, "BannerAD", "ShowAD");
}

void BannerAD::DestroyAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mBannerAdBridge, "BannerAD", "DestroyAD");
}

}  // namespace store

#include "ads/InterstitialVideoAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

InterstitialVideoAD::InterstitialVideoAD(const std::string& postId)
    : ADBridge(postId), mInterstitialVideoADBridge(NewBridgeObject(kBridgeClass)) {}

void InterstitialVideoAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void InterstitialVideoAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform()) return;
    // The window was renewed just above, so it is already over only for a non-positive
    // fetchTimeout.
    if (IsCanLoadAD()) {
        LogError(kRefusal);
        return;
    }

    JObjectRef activity = TakeActivity();

    auto listener = std::make_shared<UnifiedVivoInterstitialAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += onAdFailedCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += onAdCloseCallback;

    auto self = SharedAs<InterstitialVideoAD>();
    PostToUiThread(activity, "InterstitialVideoAD.LoadAD",
                   [self = std::move(self), activity, postId, listener = std::move(listener)] {
                       if (!self->mInterstitialVideoADBridge) return;
                       const JArgs args{activity, postId, self->fetchTimeout.load(), listener};
                       self->mInterstitialVideoADBridge.Call<void>("LoadAD", args);
                   });
}

void InterstitialVideoAD::ShowAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mInterstitialVideoADBridge, "InterstitialVideoAD", "ShowAD");
}

void InterstitialVideoAD::DestroyAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mInterstitialVideoADBridge, "InterstitialVideoAD", "DestroyAD");
}

}  // namespace store

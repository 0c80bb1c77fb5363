#include "ads/InterstitialAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

InterstitialAD::InterstitialAD(const std::string& postId)
    : ADBridge(postId), mInterstitialADBridge(NewBridgeObject(kBridgeClass)) {}

void InterstitialAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void InterstitialAD::LoadAD(const std::string& postId) {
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

    auto self = SharedAs<InterstitialAD>();
    PostToUiThread(activity, "InterstitialAD.LoadAD",
                   [self = std::move(self), activity, postId, listener = std::move(listener)] {
                       if (!self->mInterstitialADBridge) return;
                       const JArgs args{activity, postId, self->fetchTimeout.load(), listener};
                       self->mInterstitialADBridge.Call<void>("LoadAD", args);
                   });
}

void InterstitialAD::ShowAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mInterstitialADBridge, "InterstitialAD", "ShowAD");
}

void InterstitialAD::DestroyAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mInterstitialADBridge, "InterstitialAD", "DestroyAD");
}

}  // namespace store

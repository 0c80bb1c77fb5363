#include "ads/RewardVideoAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

RewardVideoAD::RewardVideoAD(const std::string& postId)
    : ADBridge(postId), mRewardVideoADBridge(NewBridgeObject(kBridgeClass)) {}

void RewardVideoAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void RewardVideoAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform()) return;
    // The window was renewed just above, so it is already over only for a non-positive
    // fetchTimeout.
    if (IsCanLoadAD()) {
        LogError(kRefusal);
        return;
    }

    JObjectRef activity = TakeActivity();

    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += onAdFailedCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += onAdCloseCallback;
    listener->onRewardVerifyCallback += onRewardVerifyCallback;

    auto self = SharedAs<RewardVideoAD>();
    PostToUiThread(activity, "RewardVideoAD.LoadAD",
                   [self = std::move(self), activity, postId, listener = std::move(listener)] {
                       if (!self->mRewardVideoADBridge) return;
                       const JArgs args{activity, postId, self->fetchTimeout.load(),
                                        self->isMuted.load(), listener};
                       self->mRewardVideoADBridge.Call<void>("LoadAD", args);
                   });
}

void RewardVideoAD::ShowAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "ShowAD");
}

void RewardVideoAD::DestroyAD() {
    if (!Application().IsMobilePlatform()) return;
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "DestroyAD");
}

}  // namespace store

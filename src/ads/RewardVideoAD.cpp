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
    if (!Application().IsMobilePlatform() || RefusesLoad(kRefusal)) return;

    JObjectRef activity = TakeActivity();

    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += onAdFailedCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += onAdCloseCallback;
    listener->onRewardVerifyCallback += onRewardVerifyCallback;

    PostLoadCall<RewardVideoAD>(
        activity, "RewardVideoAD", mRewardVideoADBridge,
        [activity, postId, listener = std::move(listener)](const RewardVideoAD& self) {
            return JArgs{activity, postId, self.fetchTimeout.load(), self.isMuted.load(), listener};
        });
}

void RewardVideoAD::ShowAD() {
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "ShowAD");
}

void RewardVideoAD::DestroyAD() {
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "DestroyAD");
}

}  // namespace store

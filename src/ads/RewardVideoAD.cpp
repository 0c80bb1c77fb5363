/*
 * Runs the rewarded video through its Java bridge object, from the checked load request to show
 * and destroy. It differs from the interstitials in sending a mute flag and in passing on a reward
 * event. Each load gets its own listener, whose failure and close events end the claim on the
 * unit.
 */
#include "ads/RewardVideoAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

RewardVideoAD::RewardVideoAD(const std::string& postId, std::shared_ptr<const UiThreadPort> port)
    : ADBridge(postId, std::move(port)), mRewardVideoADBridge(NewBridgeObject(kBridgeClass)) {}

void RewardVideoAD::LoadAD() {
    // The overload called next renews the throttle once more, so the window counts from that later
    // moment.
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void RewardVideoAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform() || RefusesLoad(kRefusal)) return;

    JObjectRef activity = TakeActivity();

    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += EndingLoad(onAdCloseCallback, hold);
    // Attached without EndingLoad: a reward does not end the load, and the claim stays until
    // close, failure or DestroyAD.
    listener->onRewardVerifyCallback += onRewardVerifyCallback;

    PostLoadCall<RewardVideoAD>(
        activity, "RewardVideoAD", mRewardVideoADBridge,
        [activity, postId, listener = std::move(listener)](const RewardVideoAD& self) {
            // Timeout and mute flag are read when the action runs, so a change made after LoadAD
            // can still take effect.
            return JArgs{activity, postId, self.fetchTimeout.load(), self.isMuted.load(), listener};
        });
}

void RewardVideoAD::ShowAD() {
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "ShowAD");
}

void RewardVideoAD::DestroyAD() {
    PostBridgeCall(mRewardVideoADBridge, "RewardVideoAD", "DestroyAD");
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

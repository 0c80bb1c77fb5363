/*
 * Loads, shows and destroys the image interstitial through its Java bridge object. A load passes
 * the platform and timeout checks before it claims the unit and posts a listener with the request.
 * From then on the listener keeps the unit alive until failure, close or DestroyAD ends the claim.
 */
#include "ads/InterstitialAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

InterstitialAD::InterstitialAD(const std::string& postId, std::shared_ptr<const UiThreadPort> port)
    : ADBridge(postId, std::move(port)), mInterstitialADBridge(NewBridgeObject(kBridgeClass)) {}

void InterstitialAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void InterstitialAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    // With a fetchTimeout of 0 the window just renewed is already over and the load is refused;
    // with 3000 it is still open and the load goes on.
    if (!Application().IsMobilePlatform() || RefusesLoad(kRefusal)) return;

    // Taken before the claim is made, so without an SDK manager the call throws with no claim
    // recorded.
    JObjectRef activity = TakeActivity();

    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoInterstitialAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += EndingLoad(onAdCloseCallback, hold);

    PostLoadCall<InterstitialAD>(
        activity, "InterstitialAD", mInterstitialADBridge,
        [activity, postId, listener = std::move(listener)](const InterstitialAD& self) {
            return JArgs{activity, postId, self.fetchTimeout.load(), listener};
        });
}

void InterstitialAD::ShowAD() {
    PostBridgeCall(mInterstitialADBridge, "InterstitialAD", "ShowAD");
}

void InterstitialAD::DestroyAD() {
    PostBridgeCall(mInterstitialADBridge, "InterstitialAD", "DestroyAD");
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

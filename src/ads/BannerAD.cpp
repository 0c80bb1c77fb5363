/*
 * Turns banner requests into calls on a Java bridge object, posted to the Android UI thread, and
 * routes the Java events back to the unit's callbacks. A load renews the throttle, claims the
 * unit, wires a fresh listener and posts the request. Failure and close end the claim, as does
 * DestroyAD, while show, ready and click leave it in place.
 */
#include "ads/BannerAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

BannerAD::BannerAD(const std::string& postId, std::shared_ptr<const UiThreadPort> port)
    : ADBridge(postId, std::move(port)), mBannerAdBridge(NewBridgeObject(kBridgeClass)) {}

void BannerAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void BannerAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform()) return;

    const bool isHorizontal = IsLandscapeScreen();

    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoBannerAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += EndingLoad(onAdCloseCallback, hold);

    JObjectRef activity = TakeActivity();

    // The action refers to the bridge field itself, which stays valid because the action also
    // holds the unit. The timeout is read when the action runs, but the orientation is the one
    // measured at the request.
    PostLoadCall<BannerAD>(
        activity, "BannerAD", mBannerAdBridge,
        [activity, postId, isHorizontal, listener = std::move(listener)](const BannerAD& self) {
            return JArgs{activity, postId, self.fetchTimeout.load(), isHorizontal, listener};
        });
}

void BannerAD::ShowAD() {
    PostBridgeCall(mBannerAdBridge, "BannerAD", "ShowAD");
}

void BannerAD::DestroyAD() {
    PostBridgeCall(mBannerAdBridge, "BannerAD", "DestroyAD");
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

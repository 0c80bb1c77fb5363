/*
 * Drives the video interstitial with the same sequence as the image one and the same listener
 * type; the Java bridge class makes the difference. Requests are checked on the calling thread and
 * carried out on the UI thread, and events come back through the listener.
 */
#include "ads/InterstitialVideoAD.h"

#include <memory>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

InterstitialVideoAD::InterstitialVideoAD(const std::string& postId,
                                         std::shared_ptr<const UiThreadPort> port)
    : ADBridge(postId, std::move(port)),
      mInterstitialVideoADBridge(NewBridgeObject(kBridgeClass)) {}

void InterstitialVideoAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void InterstitialVideoAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    // The throttle has to be renewed before this test, which looks at whether the window has run
    // out: against a window left over from an earlier load, a valid timeout would be refused too.
    // Off a mobile platform the first operand ends the test, so no refusal is logged.
    if (!Application().IsMobilePlatform() || RefusesLoad(kRefusal)) return;

    JObjectRef activity = TakeActivity();

    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoInterstitialAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += EndingLoad(onAdCloseCallback, hold);

    PostLoadCall<InterstitialVideoAD>(
        activity, "InterstitialVideoAD", mInterstitialVideoADBridge,
        [activity, postId, listener = std::move(listener)](const InterstitialVideoAD& self) {
            return JArgs{activity, postId, self.fetchTimeout.load(), listener};
        });
}

void InterstitialVideoAD::ShowAD() {
    PostBridgeCall(mInterstitialVideoADBridge, "InterstitialVideoAD", "ShowAD");
}

void InterstitialVideoAD::DestroyAD() {
    PostBridgeCall(mInterstitialVideoADBridge, "InterstitialVideoAD", "DestroyAD");
    // The claims go at once, without waiting for the Java destroy; the action posted above holds
    // the unit on its own.
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

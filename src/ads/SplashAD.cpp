/*
 * Requests the opening ad from its Java bridge object and forwards the ad's events. LoadAD guards
 * RequestLoad, which wires a listener and posts the call to the UI thread. There is no close event
 * here: a load ends by failure, skip, time-over or DestroyAD.
 */
#include "ads/SplashAD.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "javabridge/AdListeners.h"
#include "platform/FailureLog.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

SplashAD::SplashAD(const std::string& placementId, std::shared_ptr<const UiThreadPort> port)
    : ADBridge(placementId, std::move(port)),
      postId(placementId),
      mSplashAdBridge(NewBridgeObject(kBridgeClass)) {}

void SplashAD::LoadAD() {
    ADBridge::LoadAD();
    // Uses the public postId and not mPostId, so assigning postId changes what the next call
    // loads.
    LoadAD(postId);
}

void SplashAD::LoadAD(const std::string& placementId) {
    ADBridge::LoadAD(placementId);
    if (!Application().IsMobilePlatform()) return;
    try {
        RequestLoad(placementId);
    } catch (...) {
        // Errors from the throttle renewal above are outside the try and would reach the caller.
        LogWarningWithTrace("SplashAd Error: ", std::current_exception());
    }
}

void SplashAD::RequestLoad(const std::string& placementId) {
    LogInfo("SplashAD:LoadAD  开始构建");

    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoSplashAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdClickCallback += onAdClickCallback;
    // Skip and time-over each release the claim after their handlers have run. Without the wrapper
    // the listener would go on holding the unit until DestroyAD or until Java dropped it.
    listener->onAdSkipCallback += EndingLoad(onAdSkipCallback, hold);
    listener->onAdTimeOverCallback += EndingLoad(onAdTimeOverCallback, hold);

    // If this throws, the listener and its claim are destroyed as the function unwinds, since the
    // base keeps only weak references to claims.
    JObjectRef activity = TakeActivity();
    // A 1920x1080 screen gives 2 and a 1080x1920 one gives 1; a square screen is not wider than
    // tall, so it also gives 1.
    const std::int32_t portraitOrLandscape = IsLandscapeScreen() ? 2 : 1;

    PostLoadCall<SplashAD>(activity, "SplashAD", mSplashAdBridge,
                           [activity, placementId, portraitOrLandscape,
                            listener = std::move(listener)](const SplashAD& self) {
                               return JArgs{activity, placementId, self.fetchTimeout.load(),
                                            portraitOrLandscape, listener};
                           });
}

void SplashAD::ShowAD() {
    PostBridgeCall(mSplashAdBridge, "SplashAD", "ShowAD");
}

void SplashAD::DestroyAD() {
    PostBridgeCall(mSplashAdBridge, "SplashAD", "DestroyAD");
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

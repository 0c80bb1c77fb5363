/*
 * Places a native template ad over a rectangle of the game's UI. SetTargetPos turns the rectangle
 * into a pixel frame and publishes it in adPos; a load then sends that frame to the Java bridge
 * along with the video policy, orientation and timeout. The frame should be set before the load.
 * Failures while the request is being built are logged here, while those Java reports arrive
 * through the listener.
 */
#include "ads/NativeTemplateAD.h"

#include <exception>
#include <locale>
#include <memory>
#include <string>
#include <utility>

#include "javabridge/AdListeners.h"
#include "javabridge/AndroidNativeTools.h"
#include "platform/FailureLog.h"
#include "platform/Services.h"
#include "platform/java/JArg.h"

namespace store {

namespace {

// A pixel coordinate with one decimal place, with the current locale's decimal separator and no
// digit grouping.
std::string OneDecimal(std::int32_t value) {
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    // 120 becomes "120.0", or "120,0" where the locale uses a comma.
    return std::to_string(value) + point + '0';
}

}  // namespace

NativeTemplateAD::NativeTemplateAD(const std::string& postId,
                                   std::shared_ptr<const UiThreadPort> port)
    : ADBridge(postId, std::move(port)), mNativeTemplateAd(NewBridgeObject(kBridgeClass)) {}

void NativeTemplateAD::SetTargetPos(const UIRect* adTargetPosSize) {
    // A null rectangle leaves the frame of an earlier call in force.
    if (adTargetPosSize == nullptr) {
        LogWarning("NativeTemplateAD:SetTargetPos()  adTargetPosSize is null");
        return;
    }
    const FrameLayout layout = AndroidNativeTools::CreateAndroidFrameLayout(adTargetPosSize);
    adPos.Store(std::make_shared<const AdPosition>(layout.begin(), layout.end()));
    LogInfo("show:(" + OneDecimal(layout[0]) + ", " + OneDecimal(layout[1]) + ")");
}

void NativeTemplateAD::LoadAD() {
    ADBridge::LoadAD();
    LoadAD(mPostId);
}

void NativeTemplateAD::LoadAD(const std::string& postId) {
    ADBridge::LoadAD(postId);
    if (!Application().IsMobilePlatform()) return;
    // Covers only the work on the calling thread. A failure inside the posted action comes later
    // and is logged by PostToUiThread. The catch does not run onAdFailedCallback, so a caller
    // waiting for that event hears nothing of a request that failed here.
    try {
        RequestLoad(postId);
    } catch (...) {
        LogWarningWithTrace("NativeTmeplate AD Error: ", std::current_exception());
    }
}

void NativeTemplateAD::RequestLoad(const std::string& postId) {
    LogInfo("NativeTmeplate:LoadAD  开始构建");
    const auto position = adPos.Load();
    // A missing or short frame is reported but does not stop the load, which is still posted.
    if (!position || position->size() < 4) {
        LogError("原生模板广告，必须在LoadAD 前调用SetTargetPos，提供广告位置");
    }

    // Throws when the unit is not owned by a shared_ptr; LoadAD logs that like any other failure
    // of the request.
    auto hold = HoldForLoad();
    auto listener = std::make_shared<UnifiedVivoNativeExpressAdListener>();
    listener->onAdShowCallback += onAdShowCallback;
    listener->onAdReadyCallback += onAdReadyCallback;
    listener->onAdFailedCallback += EndingLoad(onAdFailedCallback, hold);
    listener->onAdClickCallback += onAdClickCallback;
    listener->onAdCloseCallback += EndingLoad(onAdCloseCallback, hold);

    JObjectRef activity = TakeActivity();
    const bool isHorizontal = IsLandscapeScreen();

    PostLoadCall<NativeTemplateAD>(activity, "NativeTemplateAD", mNativeTemplateAd,
                                   [activity, postId, isHorizontal,
                                    listener = std::move(listener)](const NativeTemplateAD& self) {
                                       // Read again on the UI thread, so a SetTargetPos made after
                                       // LoadAD but before this action runs still counts. The
                                       // stored vector is shared and const, hence the copy handed
                                       // to Java.
                                       const auto frame = self.adPos.Load();
                                       // A fresh int[] of the frame, or a Java null without one.
                                       JArg framePart =
                                           frame ? JArg(AdPosition(*frame)) : JArg(JObjectRef());
                                       // Orientation comes before the timeout here, the reverse of
                                       // the banner's order.
                                       return JArgs{activity,
                                                    postId,
                                                    self.videoPolicy.load(),
                                                    std::move(framePart),
                                                    isHorizontal,
                                                    self.fetchTimeout.load(),
                                                    listener};
                                   });
}

void NativeTemplateAD::ShowAD() {
    PostBridgeCall(mNativeTemplateAd, "NativeTemplateAD", "ShowAD");
}

void NativeTemplateAD::DestroyAD() {
    PostBridgeCall(mNativeTemplateAd, "NativeTemplateAD", "DestroyAD");
    ReleaseLoadHolds();  // the destroyed ad owes no more events
}

}  // namespace store

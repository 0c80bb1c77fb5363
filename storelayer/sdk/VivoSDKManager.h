#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storelayer/platform/Callback.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/NodeRef.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

class ADBridge;
class UINode;
class UIRect;
class VivoAdErrorObjectAgent;
class SplashAD;
class BannerAD;
class InterstitialAD;
class InterstitialVideoAD;
class RewardVideoAD;
class NativeTemplateAD;
class ManagerPort;

// The one, run-long object through which the game reaches the store SDKs. It lives on a node of
// the first screen, survives every screen change and holds the current activity.
class VivoSDKManager : public Component {
  public:
    VivoSDKManager();
    ~VivoSDKManager() override;

    // The registered manager. Throws std::logic_error before one has been created, so that
    // callers' error guards see a clear error.
    static VivoSDKManager& Instance();
    // The registered manager, or null; for hosts and tests.
    static VivoSDKManager* TryInstance();

    void Create() override;
    // The frame step. The back key asks the store for its exit dialog (ExitGame); while the
    // store calls are held (the consent screen waits) it closes the app instead, as Android's
    // back key does on an app's first screen: one info line, no store call, nothing stored.
    void Tick() override;

    // None of the operations below throws into the game: a failure is logged as one line and
    // the operation returns. The first InitSDK on a mobile platform names, in one error line,
    // what the app lacks of the store's Java bridge; a unit whose bridge class is missing is
    // not created (its field stays empty), and each later request for it logs
    // "VivoSDKManager.<field> is not created yet". ShowTxt and TxtHide without loadingTxt log
    // "VivoSDKManager.loadingTxt is not set".
    void InitSDK();
    void ExitGame();
    void RealNameInfo();
    void JumpGameCenter();

    // Ad presentation. Each request gives the load it starts handlers of its own (the unit's
    // LoadAD with handlers); the unit fields are not touched, and what others put there serves
    // every load as before.
    void ShowSplash();
    void ShowBanner();
    // Paced: at most one accepted request per more than 5 seconds of intervalTime.
    void ShowInterstitialAdA();
    void ShowInterstitial();
    // Paced by the same timer at more than 7 seconds, then by the unit's throttle.
    void ShowInterstitialVideoAD();
    void ShowNativeAD(UIRect* adTargetPosSize);
    // The fallback after a failed interstitial; main loop thread (it reads the UI layout).
    void ShowNativeAD_A();
    // `reward` runs on the main loop thread, once per reward verification of the load this
    // request starts.
    void ShowRewardVideo(Callback<> reward);
    void Privacy();
    void ShowTxt();
    void TxtHide();

    // Nothing may reach the store SDK before the player has agreed to the privacy policy. The
    // consent gate holds the manager's store calls while its consent panel waits and lets
    // them go on consent. While held, InitSDK creates no ad units, and each posted SDK call
    // posts nothing and logs its error prefix with the reason. Any thread may read it.
    void HoldStoreCalls() { storeCallsHeld_.store(true); }
    void ReleaseStoreCalls() { storeCallsHeld_.store(false); }
    bool StoreCallsHeld() const { return storeCallsHeld_.load(); }

    // Fields set by the screen data.
    bool isDebugMode = false;
    bool loginAndRealName = false;
    std::int32_t FETCH_TIME_OUT = 3000;
    std::int32_t bannerClickNum = 0;
    float intervalTime = 0;
    // The manager outlives the screens: these read as gone once their node is destroyed, and
    // the operation that needs them then logs an error naming the field and does nothing.
    NodeHandle loadingTxt;
    RectHandle trect;
    // Taken once at creation; read by the actions posted to the UI thread.
    JObjectRef CurrentActivity;
    // Empty before the first InitSDK, and where a unit could not be created.
    std::shared_ptr<SplashAD> AD_SplashAD;
    std::shared_ptr<BannerAD> AD_BannerAD;
    std::shared_ptr<InterstitialAD> AD_InterstitialAD;
    std::shared_ptr<InterstitialVideoAD> AD_InterstitialVideoAD;
    std::shared_ptr<RewardVideoAD> AD_RewardVideoAD;
    std::shared_ptr<NativeTemplateAD> AD_NativeTemplateAD;
    float bannerTime = 0;
    bool isFirstOpenPrivacy = true;

  private:
    void OnBackKey();
    void InitBaseSDK(Callback<int> onVivoAccountLogoutCallback,
                     Callback<> onVivoAccountLoginCancelCallback,
                     Callback<std::string, std::string, std::string> onVivoAccountLoginCallback);
    void InitBaseSDK();
    void InitADSDK(Callback<> onSuccessCallback, Callback<VivoAdErrorObjectAgent> onFailedCallback);
    void CreateADs();
    // What the app lacks of the store's Java bridge (storebridge::Missing) on a mobile
    // platform, looked at once per binding of the Java bridge (on a phone, at the first
    // start-up) and logged then as one error line; empty elsewhere.
    static std::vector<std::string> MissingStoreBridge();
    // The six unit fields in creation order; null where a field holds none.
    std::array<ADBridge*, 6> Units() const;
    // Ends the loads of the units the fields hold (ADBridge::EndLoads).
    void EndLoadsOfUnits() noexcept;

    // A member of the posted SDK-call family: off a mobile platform nothing at all; otherwise
    // `prepare()` makes the call's proxy and returns what builds its Java arguments on the UI
    // thread, where the static `method` of the initializer is called. A failure until the post
    // is logged with `errorPrefix` (and so is one on the UI thread). Returns whether it posted.
    template <class Prepare>
    bool PostSdkCall(std::string_view errorPrefix, std::string_view method, Prepare prepare);

    // Posts `action` to the Android UI thread through CurrentActivity's runOnUiThread. The
    // action holds this manager; it logs its own failure with `errorPrefix` on the UI thread.
    void PostToUiThread(std::string_view errorPrefix, std::function<void(VivoSDKManager&)> action);

    std::shared_ptr<VivoSDKManager> SharedSelf();

    // The handlers each presentation gives its loads (AdPresentation.cpp); main loop thread.
    struct Presentations;
    Presentations& LoadHandlers();
    std::shared_ptr<Presentations> presentations_;

    // What the units this manager creates reach the activity and the UI thread through.
    std::shared_ptr<ManagerPort> port_;
    bool duplicate_ = false;
    std::atomic<bool> storeCallsHeld_{false};
    static std::atomic<VivoSDKManager*> _instance;
};

}  // namespace store

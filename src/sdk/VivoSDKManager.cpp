/*
 * Runs the calls to the Java store SDK initializer for one shared manager. InitSDK requests the
 * base SDK, then the ad SDK, then calls CreateADs. Each store request wraps its work in
 * LoggingFailure, builds a callback proxy where it expects an answer, and goes through
 * PostToUiThread, which checks the privacy hold and posts to the activity's UI thread. Create must
 * run before these requests, because it fills CurrentActivity and claims the single instance slot.
 */
#include "sdk/VivoSDKManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "javabridge/AndroidNativeTools.h"
#include "javabridge/SdkCallbacks.h"
#include "javabridge/UiThread.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/FailureLog.h"
#include "platform/Services.h"
#include "platform/UINode.h"
#include "sdk/ConstantValue.h"
#include "sdk/ManagerPort.h"

namespace store {
namespace {

// Each prefix serves twice per request: for a failure while posting and for one raised later on
// the UI thread.
constexpr std::string_view kBaseSdkError = "初始化基础SDK失败: ";
constexpr std::string_view kAdSdkError = "初始化广告SDK失败: ";
constexpr std::string_view kExitError = "弹出退出引导-异常: ";
constexpr std::string_view kRealNameError = "调用防沉迷: ";
constexpr std::string_view kGameCenterError = "跳转 跳转游戏中心: ";
constexpr const char* kStoreCallsHeld =
    "store SDK calls are held until the player agrees to the privacy policy";

// Arguments are matched by position, so each caller lists them in the order the Java method
// declares, with the activity first.
void CallInitializer(std::string_view method, JArgView args) {
    AndroidNativeTools::GetVivoSDKInitializer().CallStatic<void>(method, args);
}

}  // namespace

std::atomic<VivoSDKManager*> VivoSDKManager::_instance{nullptr};

VivoSDKManager::VivoSDKManager() : port_(std::make_shared<ManagerPort>(*this)) {
    DefineOperation("TxtHide", [this] { TxtHide(); });
}

VivoSDKManager::~VivoSDKManager() {
    // Units and SDK threads may still hold the port: from now on it answers "no manager".
    port_->Detach();
    UiThreadPort::Unregister(port_.get());
    // The exchange needs a variable to compare with. It clears the slot only if this manager still
    // occupies it, so destroying a duplicate leaves the first manager in place.
    VivoSDKManager* self = this;
    _instance.compare_exchange_strong(self, nullptr);
}

// Throws when no manager has claimed the slot; TryInstance returns null in that case instead.
VivoSDKManager& VivoSDKManager::Instance() {
    VivoSDKManager* manager = _instance.load();
    if (manager == nullptr) throw std::logic_error(UiThreadPort::kNoOwner);
    return *manager;
}

VivoSDKManager* VivoSDKManager::TryInstance() {
    return _instance.load();
}

void VivoSDKManager::Create() {
    VivoSDKManager* none = nullptr;
    // An atomic claim: the slot is filled only if it was null, so exactly one of several managers
    // wins and registers its port.
    if (_instance.compare_exchange_strong(none, this)) {
        UiThreadPort::Register(port_);
    } else {
        // A later screen brought its own manager: the first one stays the only one.
        duplicate_ = true;
        Node().DestroyAtEndOfFrame();
    }
    Node().KeepAcrossScreens();
    CurrentActivity = AndroidNativeTools::GetCurrentActivity();
}

void VivoSDKManager::Tick() {
    // A duplicate can still tick before its node is destroyed; without this return, one back key
    // press could ask for the exit prompt twice.
    if (duplicate_) return;
    if (store::CurrentFrame().BackKeyPressed()) ExitGame();
    const float dt = store::CurrentFrame().DeltaTime();
    intervalTime += dt;
    bannerTime += dt;
}

void VivoSDKManager::InitSDK() {
    // Tested up front so that a held start gives one error line and never reaches CreateADs,
    // rather than failing separately in each request below.
    if (StoreCallsHeld()) {
        LogError(std::string("VivoSDKManager.InitSDK: ") + kStoreCallsHeld);
        return;
    }
    if (loginAndRealName) {
        // The login handler may fire long after this call, so it keeps only a weak reference: it
        // neither prolongs the manager's life nor touches a destroyed one.
        std::weak_ptr<Component> self = weak_from_this();
        InitBaseSDK(
            Callback<int>(
                [](int code) { LogInfo("VivoAccountLogoutCallback: " + std::to_string(code)); }),
            Callback<>([] { LogInfo("VivoAccountLoginCancelCallback"); }),
            Callback<std::string, std::string, std::string>(
                [self](const std::string& userName, const std::string& uid,
                       const std::string& /*authToken: never logged or kept*/) {
                    LogInfo("VivoAccountLoginCallback: userName=" + userName + ", uid=" + uid);
                    if (auto manager = std::static_pointer_cast<VivoSDKManager>(self.lock()))
                        manager->RealNameInfo();
                }));
    } else {
        InitBaseSDK();
    }
    InitADSDK(Callback<>([] { LogInfo("AD SDK is initialized"); }),
              Callback<VivoAdErrorObjectAgent>([](const VivoAdErrorObjectAgent& error) {
                  LogError("AD SDK is initialized failed," + error.toString());
              }));
    // Runs as soon as both initializations have been requested, without waiting for their
    // callbacks, which only log or continue the login.
    CreateADs();
}

void VivoSDKManager::InitBaseSDK(
    Callback<int> onVivoAccountLogoutCallback, Callback<> onVivoAccountLoginCancelCallback,
    Callback<std::string, std::string, std::string> onVivoAccountLoginCallback) {
    if (!Application().IsMobilePlatform()) return;
    // The outer lambda runs before this function returns, so capturing by reference is fine. The
    // posted one may run later and must own what it uses, hence the proxy captured by value.
    LoggingFailure(kBaseSdkError, [&] {
        auto proxy = std::make_shared<VivoAccountCallback>();
        proxy->onVivoAccountLogoutCallback += onVivoAccountLogoutCallback;
        proxy->onVivoAccountLoginCancelCallback += onVivoAccountLoginCancelCallback;
        proxy->onVivoAccountLoginCallback += onVivoAccountLoginCallback;
        PostToUiThread(kBaseSdkError, [proxy](VivoSDKManager& m) {
            CallInitializer("InitBaseSDK", {m.CurrentActivity, proxy});
        });
    });
}

// The variant without login: no proxy is built, so no account callbacks arrive.
void VivoSDKManager::InitBaseSDK() {
    if (!Application().IsMobilePlatform()) return;
    LoggingFailure(kBaseSdkError, [&] {
        PostToUiThread(kBaseSdkError, [](VivoSDKManager& m) {
            CallInitializer("InitBaseSDK_NoLogin", {m.CurrentActivity});
        });
    });
}

void VivoSDKManager::InitADSDK(Callback<> onSuccessCallback,
                               Callback<VivoAdErrorObjectAgent> onFailedCallback) {
    if (!Application().IsMobilePlatform()) return;
    LoggingFailure(kAdSdkError, [&] {
        auto proxy = std::make_shared<VInitCallback>();
        proxy->suceessCallback += onSuccessCallback;
        proxy->failedCallback += onFailedCallback;
        PostToUiThread(kAdSdkError, [proxy](VivoSDKManager& m) {
            // The activity and isDebugMode are read when the action runs, not when it is posted,
            // so a change in between is what Java receives.
            CallInitializer("InitADSDK", {m.CurrentActivity, std::string(ConstantValue::mediaId),
                                          m.isDebugMode, proxy});
        });
    });
}

void VivoSDKManager::ExitGame() {
    if (!Application().IsMobilePlatform()) return;
    LoggingFailure(kExitError, [&] {
        auto proxy = std::make_shared<VivoExitCallback>();
        // Quit is safe from the SDK thread that confirms: it takes effect on the main loop.
        proxy->onExitConfirmCallback += Callback<>([] { Application().Quit(); });
        proxy->onExitCancelCallback += Callback<>([] {});
        PostToUiThread(kExitError, [proxy](VivoSDKManager& m) {
            CallInitializer("ExitGame", {m.CurrentActivity, proxy});
        });
        // Reached only if posting did not throw; it does not prove that the prompt appeared.
        LogInfo("弹出，退出引导");
    });
}

// Called from the login callback in InitSDK; the result is only logged here, through whichever of
// the two handlers fires.
void VivoSDKManager::RealNameInfo() {
    if (!Application().IsMobilePlatform()) return;
    LoggingFailure(kRealNameError, [&] {
        auto proxy = std::make_shared<VivoRealNameInfoCallback>();
        proxy->onGetRealNameInfoSuccCallback +=
            Callback<std::string, std::string>([](const std::string& flag, const std::string& age) {
                LogInfo("实名信息获取成功: " + flag + ", " + age);
            });
        proxy->onGetRealNameInfoFailedCallback += Callback<>([] { LogError("实名信息获取失败"); });
        PostToUiThread(kRealNameError, [proxy](VivoSDKManager& m) {
            CallInitializer("RealNameInfo", {m.CurrentActivity, proxy});
        });
    });
}

void VivoSDKManager::JumpGameCenter() {
    if (!Application().IsMobilePlatform()) return;
    LoggingFailure(kGameCenterError, [&] {
        // Needs no proxy because no answer is awaited; only a failure is reported.
        PostToUiThread(kGameCenterError, [](VivoSDKManager& m) {
            CallInitializer("JumpGameCenter", {m.CurrentActivity});
        });
    });
}

void VivoSDKManager::PostToUiThread(std::string_view errorPrefix,
                                    std::function<void(VivoSDKManager&)> action) {
    // Thrown on the calling thread, before anything is posted, so the caller's LoggingFailure
    // turns it into an error line with that request's prefix.
    if (StoreCallsHeld()) throw std::logic_error(kStoreCallsHeld);
    // The action holds this manager; on the UI thread it logs its failure with the call's
    // prefix.
    store::PostToUiThread(CurrentActivity, std::string(errorPrefix),
                          [self = SharedSelf(), action = std::move(action)] { action(*self); });
}

// Requires the manager to be owned by a shared_ptr; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<VivoSDKManager> VivoSDKManager::SharedSelf() {
    return std::static_pointer_cast<VivoSDKManager>(shared_from_this());
}

}  // namespace store

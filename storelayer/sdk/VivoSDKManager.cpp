#include "storelayer/sdk/VivoSDKManager.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "storelayer/javabridge/AndroidNativeTools.h"
#include "storelayer/javabridge/SdkCallbacks.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/javabridge/UiThread.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/UINode.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/sdk/ConstantValue.h"
#include "storelayer/sdk/ManagerPort.h"

namespace store {
namespace {

constexpr std::string_view kBaseSdkError = "初始化基础SDK失败: ";
constexpr std::string_view kAdSdkError = "初始化广告SDK失败: ";
constexpr std::string_view kExitError = "弹出退出引导-异常: ";
constexpr std::string_view kRealNameError = "调用防沉迷: ";
constexpr std::string_view kGameCenterError = "跳转 跳转游戏中心: ";
constexpr const char* kBackKeyBeforeConsent =
    "Back key before the player agreed to the privacy policy: the app closes";
constexpr const char* kStoreCallsHeld =
    "store SDK calls are held until the player agrees to the privacy policy";

// The store's Java side is a fixed set of classes and methods: one clear line at the first
// start-up names whatever the app lacks and what to do about it, instead of failures at each
// later call. The classes cannot change while the process runs, so once is enough.
constexpr std::string_view kBridgeAdvice =
    ". Add the store's Java bridge (package com.my.vivos.sdk.bridge, with these classes and "
    "methods) to the app; the ad units of missing bridge classes are not created";

}  // namespace

std::vector<std::string> VivoSDKManager::MissingStoreBridge() {
    if (!Application().IsMobilePlatform()) return {};
    // Once per binding of the bridge (once per process on a phone): what one class loader
    // finds cannot change. Main loop thread.
    static const void* checkedBinding = nullptr;
    static bool checked = false;
    static std::vector<std::string> missing;
    const void* binding = java::Available() ? &java::detail::Cache() : nullptr;
    if (!checked || binding != checkedBinding) {
        missing = storebridge::ReportMissing(storebridge::Contract(), kBridgeAdvice)
                      .value_or(std::vector<std::string>{});
        checkedBinding = binding;
        checked = true;
    }
    return missing;
}

std::atomic<VivoSDKManager*> VivoSDKManager::_instance{nullptr};

VivoSDKManager::VivoSDKManager() : port_(std::make_shared<ManagerPort>(*this)) {
    DefineOperation("TxtHide", [this] { TxtHide(); });
}

VivoSDKManager::~VivoSDKManager() {
    // Units and SDK threads may still hold the port: from now on it answers "no manager".
    port_->Detach();
    // What the manager's handlers would show is never shown now, so its loads would not end.
    EndLoadsOfUnits();
    UiThreadPort::Unregister(port_.get());
    VivoSDKManager* self = this;
    _instance.compare_exchange_strong(self, nullptr);
}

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
    if (duplicate_) return;
    if (store::CurrentFrame().BackKeyPressed()) OnBackKey();
    const float dt = store::CurrentFrame().DeltaTime();
    intervalTime += dt;
    bannerTime += dt;
}

void VivoSDKManager::OnBackKey() {
    if (!StoreCallsHeld()) {
        ExitGame();
        return;
    }
    // The consent screen is the app's first screen, where Android's back key closes the app.
    // Nothing may reach the store yet, and nothing is stored: the next launch asks again.
    LogInfo(kBackKeyBeforeConsent);
    Application().Quit();
}

void VivoSDKManager::InitSDK() {
    if (StoreCallsHeld()) {
        LogError(std::string("VivoSDKManager.InitSDK: ") + kStoreCallsHeld);
        return;
    }
    MissingStoreBridge();
    if (loginAndRealName) {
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
    CreateADs();
}

// Every posted SDK call has this shape; `prepare` makes and subscribes the call's proxy, if it
// has one, and returns what builds the Java arguments from the manager on the UI thread.
template <class Prepare>
bool VivoSDKManager::PostSdkCall(std::string_view errorPrefix, std::string_view method,
                                 Prepare prepare) {
    if (!Application().IsMobilePlatform()) return false;
    return LoggingFailure(errorPrefix, [&] {
        PostToUiThread(
            errorPrefix, [method = std::string(method), arguments = prepare()](VivoSDKManager& m) {
                AndroidNativeTools::GetVivoSDKInitializer().CallStatic<void>(method, arguments(m));
            });
    });
}

namespace {

// The arguments of most calls: the activity, read when the action runs, then the proxy.
template <class... Proxy>
auto ActivityAnd(std::shared_ptr<Proxy>... proxy) {
    return [proxy...](const VivoSDKManager& m) { return JArgs{m.CurrentActivity, proxy...}; };
}

}  // namespace

void VivoSDKManager::InitBaseSDK(
    Callback<int> onVivoAccountLogoutCallback, Callback<> onVivoAccountLoginCancelCallback,
    Callback<std::string, std::string, std::string> onVivoAccountLoginCallback) {
    PostSdkCall(kBaseSdkError, "InitBaseSDK", [&] {
        auto proxy = std::make_shared<VivoAccountCallback>();
        proxy->onVivoAccountLogoutCallback += onVivoAccountLogoutCallback;
        proxy->onVivoAccountLoginCancelCallback += onVivoAccountLoginCancelCallback;
        proxy->onVivoAccountLoginCallback += onVivoAccountLoginCallback;
        return ActivityAnd(proxy);
    });
}

void VivoSDKManager::InitBaseSDK() {
    PostSdkCall(kBaseSdkError, "InitBaseSDK_NoLogin", [] { return ActivityAnd(); });
}

void VivoSDKManager::InitADSDK(Callback<> onSuccessCallback,
                               Callback<VivoAdErrorObjectAgent> onFailedCallback) {
    PostSdkCall(kAdSdkError, "InitADSDK", [&] {
        auto proxy = std::make_shared<VInitCallback>();
        proxy->suceessCallback += onSuccessCallback;
        proxy->failedCallback += onFailedCallback;
        return [proxy](const VivoSDKManager& m) {
            return JArgs{m.CurrentActivity, std::string(ConstantValue::mediaId), m.isDebugMode,
                         proxy};
        };
    });
}

void VivoSDKManager::ExitGame() {
    const bool posted = PostSdkCall(kExitError, "ExitGame", [] {
        auto proxy = std::make_shared<VivoExitCallback>();
        // Quit is safe from the SDK thread that confirms: it takes effect on the main loop.
        proxy->onExitConfirmCallback += Callback<>([] { Application().Quit(); });
        proxy->onExitCancelCallback += Callback<>([] {});
        return ActivityAnd(proxy);
    });
    if (posted) LogInfo("弹出，退出引导");
}

void VivoSDKManager::RealNameInfo() {
    PostSdkCall(kRealNameError, "RealNameInfo", [] {
        auto proxy = std::make_shared<VivoRealNameInfoCallback>();
        proxy->onGetRealNameInfoSuccCallback +=
            Callback<std::string, std::string>([](const std::string& flag, const std::string& age) {
                LogInfo("实名信息获取成功: " + flag + ", " + age);
            });
        proxy->onGetRealNameInfoFailedCallback += Callback<>([] { LogError("实名信息获取失败"); });
        return ActivityAnd(proxy);
    });
}

void VivoSDKManager::JumpGameCenter() {
    PostSdkCall(kGameCenterError, "JumpGameCenter", [] { return ActivityAnd(); });
}

void VivoSDKManager::PostToUiThread(std::string_view errorPrefix,
                                    std::function<void(VivoSDKManager&)> action) {
    if (StoreCallsHeld()) throw std::logic_error(kStoreCallsHeld);
    // The action holds this manager; on the UI thread it logs its failure with the call's
    // prefix.
    store::PostToUiThread(CurrentActivity, std::string(errorPrefix),
                          [self = SharedSelf(), action = std::move(action)] { action(*self); });
}

std::shared_ptr<VivoSDKManager> VivoSDKManager::SharedSelf() {
    return std::static_pointer_cast<VivoSDKManager>(shared_from_this());
}

}  // namespace store

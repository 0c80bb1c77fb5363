#include "sdk/VivoSDKManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "javabridge/AndroidNativeTools.h"
#include "javabridge/SdkCallbacks.h"
#include "javabridge/VivoAdErrorObjectAgent.h"
#include "platform/Services.h"
#include "platform/UINode.h"
#include "sdk/ConstantValue.h"

namespace store {
namespace {

constexpr std::string_view kBaseSdkError = "初始化基础SDK失败: ";
constexpr std::string_view kAdSdkError = "初始化广告SDK失败: ";
constexpr std::string_view kExitError = "弹出退出引导-异常: ";
constexpr std::string_view kRealNameError = "调用防沉迷: ";
constexpr std::string_view kGameCenterError = "跳转 跳转游戏中心: ";
constexpr const char* kStoreCallsHeld =
    "store SDK calls are held until the player agrees to the privacy policy";

void CallInitializer(std::string_view method, JArgView args) {
    AndroidNativeTools::GetVivoSDKInitializer().CallStatic<void>(method, args);
}

std::string Join(std::string_view a, std::string_view b) {
    std::string line(a);
    line += b;
    return line;
}

// Runs `work`; a failure of any kind becomes one error line: the prefix, then its message.
template <class Work>
void LoggingFailure(std::string_view prefix, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        LogError(Join(prefix, e.what()));
    } catch (...) {
        LogError(Join(prefix, "unknown error"));
    }
}

}  // namespace

std::atomic<VivoSDKManager*> VivoSDKManager::_instance{nullptr};

VivoSDKManager::VivoSDKManager() {
    DefineOperation("TxtHide", [this] { TxtHide(); });
}

VivoSDKManager::~VivoSDKManager() {
    VivoSDKManager* self = this;
    _instance.compare_exchange_strong(self, nullptr);
}

VivoSDKManager& VivoSDKManager::Instance() {
    VivoSDKManager* manager = _instance.load();
    if (manager == nullptr)
        throw std::logic_error("VivoSDKManager.Instance: no manager has been created");
    return *manager;
}

VivoSDKManager* VivoSDKManager::TryInstance() {
    return _instance.load();
}

void VivoSDKManager::Create() {
    VivoSDKManager* none = nullptr;
    if (!_instance.compare_exchange_strong(none, this)) {
        // A later screen brought its own manager: the first one stays the only one.
        duplicate_ = true;
        Node().DestroyAtEndOfFrame();
    }
    Node().KeepAcrossScreens();
    CurrentActivity = AndroidNativeTools::GetCurrentActivity();
}

void VivoSDKManager::Tick() {
    if (duplicate_) return;
    if (store::CurrentFrame().BackKeyPressed()) ExitGame();
    const float dt = store::CurrentFrame().DeltaTime();
    intervalTime += dt;
    bannerTime += dt;
}

void VivoSDKManager::InitSDK() {
    if (StoreCallsHeld()) {
        LogError(std::string("VivoSDKManager.InitSDK: ") + kStoreCallsHeld);
        return;
    }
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

void VivoSDKManager::InitBaseSDK(
    Callback<int> onVivoAccountLogoutCallback, Callback<> onVivoAccountLoginCancelCallback,
    Callback<std::string, std::string, std::string> onVivoAccountLoginCallback) {
    if (!Application().IsMobilePlatform()) return;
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
        LogInfo("弹出，退出引导");
    });
}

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
        PostToUiThread(kGameCenterError, [](VivoSDKManager& m) {
            CallInitializer("JumpGameCenter", {m.CurrentActivity});
        });
    });
}

void VivoSDKManager::PostToUiThread(std::string_view errorPrefix,
                                    std::function<void(VivoSDKManager&)> action) {
    if (StoreCallsHeld()) throw std::logic_error(kStoreCallsHeld);
    if (CurrentActivity.IsNone()) throw std::runtime_error("CurrentActivity is null");
    auto runnable = JRunnable::Make(
        [self = SharedSelf(), prefix = std::string(errorPrefix), action = std::move(action)] {
            // A Java exception escaping a UI-thread runnable would end the app on Android, so a
            // failing SDK call is logged with the call's prefix instead.
            LoggingFailure(prefix, [&] { action(*self); });
        });
    CurrentActivity.Call<void>("runOnUiThread", {runnable});
}

std::shared_ptr<VivoSDKManager> VivoSDKManager::SharedSelf() {
    return std::static_pointer_cast<VivoSDKManager>(shared_from_this());
}

}  // namespace store

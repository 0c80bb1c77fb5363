#include "javabridge/SdkCallbacks.h"

#include <utility>

namespace store {

SdkInitCallback::SdkInitCallback() : JInterfaceProxy("com.vivo.unionsdk.open.SdkInitCallback") {
    Bind("onInitFinished", &SdkInitCallback::onInitFinished);
}

void SdkInitCallback::onInitFinished() {
    const auto handlers = onInitFinishedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

VInitCallback::VInitCallback() : JInterfaceProxy("com.vivo.mobilead.manager.VInitCallback") {
    Bind("suceess", &VInitCallback::suceess);
    Bind("failed", &VInitCallback::failed);
}

void VInitCallback::suceess() {
    const auto handlers = suceessCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void VInitCallback::failed(JObjectRef error) {
    // The wrapper takes the handle first, whether or not anyone listens.
    VivoAdErrorObjectAgent agent(std::move(error));
    const auto handlers = failedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(agent));
}

VivoAccountCallback::VivoAccountCallback()
    : JInterfaceProxy("com.vivo.unionsdk.open.VivoAccountCallback") {
    Bind("onVivoAccountLogin", &VivoAccountCallback::onVivoAccountLogin);
    Bind("onVivoAccountLogout", &VivoAccountCallback::onVivoAccountLogout);
    Bind("onVivoAccountLoginCancel", &VivoAccountCallback::onVivoAccountLoginCancel);
}

void VivoAccountCallback::onVivoAccountLogin(std::optional<std::string> userName,
                                             std::optional<std::string> uid,
                                             std::optional<std::string> authToken) {
    const auto handlers = onVivoAccountLoginCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(std::move(userName).value_or(""), std::move(uid).value_or(""),
                    std::move(authToken).value_or(""));
}

void VivoAccountCallback::onVivoAccountLogout(std::int32_t code) {
    const auto handlers = onVivoAccountLogoutCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(code);
}

void VivoAccountCallback::onVivoAccountLoginCancel() {
    const auto handlers = onVivoAccountLoginCancelCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

VivoExitCallback::VivoExitCallback() : JInterfaceProxy("com.vivo.unionsdk.open.VivoExitCallback") {
    Bind("onExitCancel", &VivoExitCallback::onExitCancel);
    Bind("onExitConfirm", &VivoExitCallback::onExitConfirm);
}

void VivoExitCallback::onExitCancel() {
    const auto handlers = onExitCancelCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

void VivoExitCallback::onExitConfirm() {
    const auto handlers = onExitConfirmCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

VivoRealNameInfoCallback::VivoRealNameInfoCallback()
    : JInterfaceProxy("com.vivo.unionsdk.open.VivoRealNameInfoCallback") {
    Bind("onGetRealNameInfoSucc", &VivoRealNameInfoCallback::onGetRealNameInfoSucc);
    Bind("onGetRealNameInfoFailed", &VivoRealNameInfoCallback::onGetRealNameInfoFailed);
}

void VivoRealNameInfoCallback::onGetRealNameInfoSucc(bool isRealName, std::int32_t age) {
    const auto handlers = onGetRealNameInfoSuccCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke(isRealName ? "True" : "False", std::to_string(age));
}

void VivoRealNameInfoCallback::onGetRealNameInfoFailed() {
    const auto handlers = onGetRealNameInfoFailedCallback.Snapshot();
    if (handlers.IsEmpty()) return;
    handlers.Invoke();
}

}  // namespace store

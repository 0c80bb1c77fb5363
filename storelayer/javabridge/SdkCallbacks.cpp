/*
 * Carries calls from Java listener interfaces into native events. Each constructor gives its
 * interface name to the proxy base and binds Java method names to member functions. When Java
 * calls one of them, the bound function adapts the arguments where the event needs other types and
 * dispatches the event that belongs to it.
 */
#include "storelayer/javabridge/SdkCallbacks.h"

#include <string>
#include <utility>

#include "storelayer/javabridge/StoreBridge.h"

namespace store {

SdkInitCallback::SdkInitCallback() : JInterfaceProxy(std::string(storebridge::kSdkInitCallback)) {
    PreferTypedClass();
    Bind("onInitFinished", &SdkInitCallback::onInitFinished);
}

void SdkInitCallback::onInitFinished() {
    onInitFinishedCallback.Dispatch();
}

VInitCallback::VInitCallback() : JInterfaceProxy(std::string(storebridge::kVInitCallback)) {
    PreferTypedClass();
    // The bound text has to match the Java method name letter for letter; tidying the spelling
    // here would leave the Java call without its function.
    Bind("suceess", &VInitCallback::suceess);
    Bind("failed", &VInitCallback::failed);
}

void VInitCallback::suceess() {
    suceessCallback.Dispatch();
}

// An empty handle is still dispatched, as a wrapper that reads as code 0 with no message, so
// handlers hear of the failure either way.
void VInitCallback::failed(JObjectRef error) {
    // The wrapper takes the handle first, whether or not anyone listens.
    failedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(error)));
}

VivoAccountCallback::VivoAccountCallback()
    : JInterfaceProxy(std::string(storebridge::kVivoAccountCallback)) {
    PreferTypedClass();
    Bind("onVivoAccountLogin", &VivoAccountCallback::onVivoAccountLogin);
    Bind("onVivoAccountLogout", &VivoAccountCallback::onVivoAccountLogout);
    Bind("onVivoAccountLoginCancel", &VivoAccountCallback::onVivoAccountLoginCancel);
}

void VivoAccountCallback::onVivoAccountLogin(std::optional<std::string> userName,
                                             std::optional<std::string> uid,
                                             std::optional<std::string> authToken) {
    // Handlers cannot tell an absent text from an empty one: a login without a uid arrives as
    // (name, "", token).
    onVivoAccountLoginCallback.Dispatch(std::move(userName).value_or(""),
                                        std::move(uid).value_or(""),
                                        std::move(authToken).value_or(""));
}

void VivoAccountCallback::onVivoAccountLogout(std::int32_t code) {
    onVivoAccountLogoutCallback.Dispatch(code);
}

void VivoAccountCallback::onVivoAccountLoginCancel() {
    onVivoAccountLoginCancelCallback.Dispatch();
}

VivoExitCallback::VivoExitCallback()
    : JInterfaceProxy(std::string(storebridge::kVivoExitCallback)) {
    PreferTypedClass();
    Bind("onExitCancel", &VivoExitCallback::onExitCancel);
    Bind("onExitConfirm", &VivoExitCallback::onExitConfirm);
}

void VivoExitCallback::onExitCancel() {
    onExitCancelCallback.Dispatch();
}

void VivoExitCallback::onExitConfirm() {
    onExitConfirmCallback.Dispatch();
}

VivoRealNameInfoCallback::VivoRealNameInfoCallback()
    : JInterfaceProxy(std::string(storebridge::kVivoRealNameInfoCallback)) {
    PreferTypedClass();
    Bind("onGetRealNameInfoSucc", &VivoRealNameInfoCallback::onGetRealNameInfoSucc);
    Bind("onGetRealNameInfoFailed", &VivoRealNameInfoCallback::onGetRealNameInfoFailed);
}

void VivoRealNameInfoCallback::onGetRealNameInfoSucc(bool isRealName, std::int32_t age) {
    // Both values travel as text, so true and 20 arrive as "True" and "20"; handlers that compare
    // the flag depend on the capital letter.
    onGetRealNameInfoSuccCallback.Dispatch(isRealName ? "True" : "False", std::to_string(age));
}

void VivoRealNameInfoCallback::onGetRealNameInfoFailed() {
    onGetRealNameInfoFailedCallback.Dispatch();
}

}  // namespace store

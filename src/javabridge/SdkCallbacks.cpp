/*
 * Turns calls on vivo SDK callback interfaces into native events. Each constructor names its Java
 * interface and binds that interface's methods to members of the class. When Java calls one, the
 * bound member dispatches the matching event, converting arguments first where listeners expect
 * another form.
 */
#include "javabridge/SdkCallbacks.h"

#include <utility>

namespace store {

SdkInitCallback::SdkInitCallback() : JInterfaceProxy("com.vivo.unionsdk.open.SdkInitCallback") {
    // Makes JavaObject try a typed Java object first; the reflective proxy remains the fallback.
    PreferTypedClass();
    Bind("onInitFinished", &SdkInitCallback::onInitFinished);
}

void SdkInitCallback::onInitFinished() {
    onInitFinishedCallback.Dispatch();
}

VInitCallback::VInitCallback() : JInterfaceProxy("com.vivo.mobilead.manager.VInitCallback") {
    PreferTypedClass();
    // The name is matched letter for letter against the Java interface's methods, so it has to
    // keep this spelling: a binding without a counterpart makes BuildTable throw.
    Bind("suceess", &VInitCallback::suceess);
    Bind("failed", &VInitCallback::failed);
}

void VInitCallback::suceess() {
    suceessCallback.Dispatch();
}

void VInitCallback::failed(JObjectRef error) {
    // The wrapper takes the handle first, whether or not anyone listens.
    failedCallback.Dispatch(VivoAdErrorObjectAgent(std::move(error)));
}

VivoAccountCallback::VivoAccountCallback()
    : JInterfaceProxy("com.vivo.unionsdk.open.VivoAccountCallback") {
    PreferTypedClass();
    Bind("onVivoAccountLogin", &VivoAccountCallback::onVivoAccountLogin);
    Bind("onVivoAccountLogout", &VivoAccountCallback::onVivoAccountLogout);
    Bind("onVivoAccountLoginCancel", &VivoAccountCallback::onVivoAccountLoginCancel);
}

void VivoAccountCallback::onVivoAccountLogin(std::optional<std::string> userName,
                                             std::optional<std::string> uid,
                                             std::optional<std::string> authToken) {
    // A null Java string arrives as nullopt and goes out as empty text, so listeners cannot tell a
    // null uid from an empty one.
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

VivoExitCallback::VivoExitCallback() : JInterfaceProxy("com.vivo.unionsdk.open.VivoExitCallback") {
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
    : JInterfaceProxy("com.vivo.unionsdk.open.VivoRealNameInfoCallback") {
    PreferTypedClass();
    Bind("onGetRealNameInfoSucc", &VivoRealNameInfoCallback::onGetRealNameInfoSucc);
    Bind("onGetRealNameInfoFailed", &VivoRealNameInfoCallback::onGetRealNameInfoFailed);
}

void VivoRealNameInfoCallback::onGetRealNameInfoSucc(bool isRealName, std::int32_t age) {
    // Listeners get both values as text: true and 18 become "True" and "18". The capitalised words
    // are part of what listeners compare against, unlike Java's own "true" and "false".
    onGetRealNameInfoSuccCallback.Dispatch(isRealName ? "True" : "False", std::to_string(age));
}

void VivoRealNameInfoCallback::onGetRealNameInfoFailed() {
    onGetRealNameInfoFailedCallback.Dispatch();
}

}  // namespace store

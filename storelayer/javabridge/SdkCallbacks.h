#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// Native listeners for the store SDK's base operations and the ad SDK start-up. Each
// implements one Java interface; the bridge dispatches a Java call to the private method of
// the same name, which runs the subscribed handlers on the calling Java thread. Dispatchers
// read their event once, do nothing when it is empty, and neither catch nor log.
//
// A Java null text reaches Callback<std::string, ...> handlers as an empty string.

class SdkInitCallback : public JInterfaceProxy {
  public:
    SdkInitCallback();

    Event<SdkInitCallback> onInitFinishedCallback;

  private:
    void onInitFinished();
};

class VInitCallback : public JInterfaceProxy {
  public:
    VInitCallback();

    Event<VInitCallback> suceessCallback;
    Event<VInitCallback, VivoAdErrorObjectAgent> failedCallback;

  private:
    void suceess();  // spelled as the Java interface spells it
    void failed(JObjectRef error);
};

class VivoAccountCallback : public JInterfaceProxy {
  public:
    VivoAccountCallback();

    Event<VivoAccountCallback, int> onVivoAccountLogoutCallback;
    Event<VivoAccountCallback> onVivoAccountLoginCancelCallback;
    Event<VivoAccountCallback, std::string, std::string, std::string> onVivoAccountLoginCallback;

  private:
    void onVivoAccountLogin(std::optional<std::string> userName, std::optional<std::string> uid,
                            std::optional<std::string> authToken);
    void onVivoAccountLogout(std::int32_t code);
    void onVivoAccountLoginCancel();
};

class VivoExitCallback : public JInterfaceProxy {
  public:
    VivoExitCallback();

    Event<VivoExitCallback> onExitCancelCallback;
    Event<VivoExitCallback> onExitConfirmCallback;

  private:
    void onExitCancel();
    void onExitConfirm();
};

class VivoRealNameInfoCallback : public JInterfaceProxy {
  public:
    VivoRealNameInfoCallback();

    // The flag as "True" or "False", then the age as decimal text.
    Event<VivoRealNameInfoCallback, std::string, std::string> onGetRealNameInfoSuccCallback;
    Event<VivoRealNameInfoCallback> onGetRealNameInfoFailedCallback;

  private:
    void onGetRealNameInfoSucc(bool isRealName, std::int32_t age);
    void onGetRealNameInfoFailed();
};

}  // namespace store

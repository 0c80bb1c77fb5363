#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "storelayer/javabridge/HostPlayerSettings.h"
#include "storelayer/javabridge/StoreBridge.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/UIRect.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// The host's Java player class and its static field holding the current activity; the
// defaults are the build settings HOST_PLAYER_CLASS and HOST_PLAYER_ACTIVITY_FIELD.
struct HostPlayerClass {
    std::string className = STORE_HOST_PLAYER_CLASS;
    std::string activityField = STORE_HOST_PLAYER_ACTIVITY_FIELD;
};

// Left x, top y, width, height in screen pixels; origin top-left, y downward.
using FrameLayout = std::array<std::int32_t, 4>;

// Static helpers through which the layer reaches Android. Apart from GetVivoSDKInitializer and
// CreateAndroidFrameLayout, every operation catches the failures of its Java calls, writes one
// error line (a fixed prefix followed by the failure's message) and returns a fixed result.
// Temporary handles are released before returning, also on failure. Safe from any thread.
class AndroidNativeTools {
  public:
    AndroidNativeTools() = delete;

    static constexpr std::string_view VivoSDKInitializer_CLASS = storebridge::kInitializer;

    // The host player setting; the host sets it once at start-up.
    static void SetHostPlayerClass(HostPlayerClass setting);
    static HostPlayerClass GetHostPlayerClass();

    // None off a mobile platform, without touching Java; a failing lookup reaches the caller.
    static JClassRef GetVivoSDKInitializer();
    // A new handle to the current activity. A null activity field counts as a failure.
    static JObjectRef GetCurrentActivity();
    static JObjectRef GetApplicationContext();
    static void CallStaticMethod(std::string_view className, std::string_view methodName,
                                 JArgView args = {});
    // Posts the toast to the Android UI thread (Android makes toasts only on a looper thread)
    // and returns; a failure in posting or on the UI thread writes the same error line.
    static void ShowToast(std::string_view message);
    static std::optional<std::string> GetVersionName();
    // The result of the class's static "getInstance"; none for a Java null.
    static JObjectRef GetInstance(std::string_view className, JArgView args = {});
    // The result of the class's static "Builder"; none for a Java null.
    static JObjectRef ClassBuilder(std::string_view className, JArgView args = {});

    // T is a result kind of JObjectRef::Call: void, std::int32_t, bool, std::int64_t, float,
    // double, std::optional<std::string> or JObjectRef. No instance, or a failing call, gives
    // T's default value (0, false or none); only the failing call is logged.
    template <class T = void>
    static T CallInstanceMethod(const JObjectRef& instance, std::string_view methodName,
                                JArgView args = {});

    // The pixel rectangle of `targetRect` for placing an Android view: 32-bit float arithmetic,
    // each value truncated toward zero, nothing clamped to the screen. Values beyond the 32-bit
    // range saturate; a value that is not a number throws std::domain_error. Throws
    // std::invalid_argument for no rectangle or one outside any UI root. Logs nothing.
    static FrameLayout CreateAndroidFrameLayout(const UIRect* targetRect);
    static FrameLayout CreateAndroidFrameLayout(const UIRect& targetRect) {
        return CreateAndroidFrameLayout(&targetRect);
    }
};

template <class T>
T AndroidNativeTools::CallInstanceMethod(const JObjectRef& instance, std::string_view methodName,
                                         JArgView args) {
    if (instance.IsNone()) {
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return T{};
        }
    }
    try {
        return instance.Call<T>(methodName, args);
    } catch (...) {
        LogFailure(std::string("调用实例方法").append(methodName).append("失败: "),
                   std::current_exception());
    }
    if constexpr (!std::is_void_v<T>) return T{};
}

}  // namespace store

#include "storelayer/javabridge/AndroidNativeTools.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "storelayer/javabridge/UiThread.h"
#include "storelayer/platform/Application.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/JavaError.h"

namespace store {
namespace {

std::mutex hostPlayerMutex;
HostPlayerClass hostPlayer;

std::string Concat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

// The activity handle, or a failure naming its absence.
const JObjectRef& RequireActivity(const JObjectRef& activity) {
    if (activity.IsNone()) throw JavaError("no current activity");
    return activity;
}

JObjectRef CallStaticFactory(std::string_view className, std::string_view method, JArgView args) {
    const JClassRef factoryClass{className};
    return factoryClass.CallStatic<JObjectRef>(method, args);
}

// A factory call for the game: a failure is logged as "创建<class><what>" and gives no object.
JObjectRef LoggedStaticFactory(std::string_view className, std::string_view method,
                               std::string_view what, JArgView args) {
    try {
        return CallStaticFactory(className, method, args);
    } catch (...) {
        LogFailure(Concat({"创建", className, what}), std::current_exception());
        return {};
    }
}

// Truncation toward zero; values beyond the 32-bit range saturate instead of being undefined.
std::int32_t TruncateToPixel(float value) {
    using Limits = std::numeric_limits<std::int32_t>;
    if (std::isnan(value)) throw std::domain_error("CreateAndroidFrameLayout: not a number");
    if (value >= 2147483648.0f) return Limits::max();
    if (value <= -2147483648.0f) return Limits::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

void AndroidNativeTools::SetHostPlayerClass(HostPlayerClass setting) {
    const std::lock_guard lock(hostPlayerMutex);
    hostPlayer = std::move(setting);
}

HostPlayerClass AndroidNativeTools::GetHostPlayerClass() {
    const std::lock_guard lock(hostPlayerMutex);
    return hostPlayer;
}

JClassRef AndroidNativeTools::GetVivoSDKInitializer() {
    if (!Application().IsMobilePlatform()) return {};
    return JClassRef{VivoSDKInitializer_CLASS};
}

JObjectRef AndroidNativeTools::GetCurrentActivity() {
    const HostPlayerClass player = GetHostPlayerClass();
    try {
        JObjectRef activity;
        {
            const JClassRef playerClass{player.className};
            activity = playerClass.GetStaticObject(player.activityField);
        }  // the class handle goes here, also when the read throws
        if (activity.IsNone()) {
            throw JavaError(Concat({player.className, ".", player.activityField, " is null"}));
        }
        return activity;
    } catch (...) {
        LogFailure("获取Activity失败: ", std::current_exception());
        return {};
    }
}

JObjectRef AndroidNativeTools::GetApplicationContext() {
    try {
        const JObjectRef activity = GetCurrentActivity();
        return RequireActivity(activity).Call<JObjectRef>("getApplicationContext");
    } catch (...) {
        LogFailure("获取ApplicationContext失败: ", std::current_exception());
        return {};
    }
}

void AndroidNativeTools::CallStaticMethod(std::string_view className, std::string_view methodName,
                                          JArgView args) {
    try {
        const JClassRef javaClass{className};
        javaClass.CallStatic(methodName, args);
    } catch (...) {
        LogFailure(Concat({"调用", className, ".", methodName, "失败: "}),
                   std::current_exception());
    }
}

// Android makes a toast only on a thread with a looper, and the game calls this from its own
// thread, so the Java work is posted to the UI thread. A failure there or in posting writes
// the same line.
void AndroidNativeTools::ShowToast(std::string_view message) {
    constexpr std::string_view kToastError = "显示Toast失败: ";
    try {
        const JObjectRef activity = GetCurrentActivity();
        RequireActivity(activity);
        PostToUiThreadWithConstantPrefix(
            activity, kToastError, [activity, text = std::string(message)] {
                // Declaration order makes the release order: the toast, then the class. The
                // runnable drops this action, and with it the activity handle, once it has run.
                const JClassRef toastClass{"android.widget.Toast"};
                const JObjectRef toast = toastClass.CallStatic<JObjectRef>(
                    "makeText", {activity, text, toastClass.GetStaticInt("LENGTH_SHORT")});
                toast.Call("show");
            });
    } catch (...) {
        LogFailure(kToastError, std::current_exception());
    }
}

std::optional<std::string> AndroidNativeTools::GetVersionName() {
    try {
        const JObjectRef packageManager =
            RequireActivity(GetCurrentActivity()).Call<JObjectRef>("getPackageManager");
        const std::optional<std::string> packageName =
            RequireActivity(GetCurrentActivity())
                .Call<std::optional<std::string>>("getPackageName");
        // Android has getPackageInfo(String, int) and (VersionedPackage, int): an untyped null
        // would fit both, so a missing name stops here, and a name picks the String overload.
        if (!packageName) throw JavaError("the activity has no package name");
        const JObjectRef packageInfo =
            packageManager.Call<JObjectRef>("getPackageInfo", {*packageName, std::int32_t{0}});
        return packageInfo.GetTextField("versionName");
    } catch (...) {
        LogFailure("获取版本名称失败: ", std::current_exception());
        return std::nullopt;
    }
}

JObjectRef AndroidNativeTools::GetInstance(std::string_view className, JArgView args) {
    return LoggedStaticFactory(className, "getInstance", "实例失败: ", args);
}

JObjectRef AndroidNativeTools::ClassBuilder(std::string_view className, JArgView args) {
    return LoggedStaticFactory(className, "Builder", "-Builder实例失败: ", args);
}

FrameLayout AndroidNativeTools::CreateAndroidFrameLayout(const UIRect* targetRect) {
    if (targetRect == nullptr) {
        throw std::invalid_argument("CreateAndroidFrameLayout: no rectangle");
    }
    const std::optional<float> scale = targetRect->EnclosingRootScale();
    if (!scale) {
        throw std::invalid_argument("CreateAndroidFrameLayout: the rectangle lies in no UI root");
    }
    const float s = *scale;
    const Vec2 size = targetRect->Size();
    const Vec2 pivot = targetRect->PivotScreenPosition();
    const float screenHeight = static_cast<float>(Application().ScreenHeight());

    // 32-bit float throughout, in this order; the pivot is the centre, y flips to top-down.
    const float w = s * size.x;
    const float h = s * size.y;
    const float x = pivot.x - w * 0.5f;
    const float y = screenHeight - (pivot.y + h * 0.5f);
    return {TruncateToPixel(x), TruncateToPixel(y), TruncateToPixel(w), TruncateToPixel(h)};
}

}  // namespace store

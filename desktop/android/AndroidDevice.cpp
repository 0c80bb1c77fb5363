/*
 * Drives a simulated Android device by forwarding calls to static methods of two Java classes, one
 * holding the device's state and one its records. The SDK level takes another path: it is written
 * straight into the Java field through JNI. The record readers ask for a count, then fetch each
 * record piece by piece by index, so a call builds a fresh vector and keeps nothing on the native
 * side. Call WaitUiIdle first when queued UI actions must show up in the result, and read the
 * records before Reset, which drops them.
 */
#include "desktop/android/AndroidDevice.h"

#include <optional>

#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/ThreadHandover.h"

namespace store::desktop {
namespace {

JClassRef Device() {
    return JClassRef("com.storelayer.desktop.AndroidDevice");
}
JClassRef Recorder() {
    return JClassRef("com.storelayer.desktop.AndroidRecorder");
}

// A null string from Java becomes "", so callers cannot tell a missing text from an empty one.
std::string Text(const JClassRef& recorder, const char* method, std::int32_t index) {
    return recorder.CallStatic<std::optional<std::string>>(method, {index}).value_or("");
}

// Build.VERSION.SDK_INT is final, as on Android, so Java cannot change it; JNI can, and the
// layer reads it through JNI as well. Only the desktop's device settings write it.
void WriteSdkInt(std::int32_t sdkInt) {
    const JClassRef version("android.os.Build$VERSION");
    JNIEnv* env = java::Env();
    jfieldID id = env->GetStaticFieldID(version.Get(), "SDK_INT", "I");
    // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed in that
    // state, so it is cleared before the C++ error is thrown.
    if (id == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        throw JavaError("android.os.Build$VERSION has no static int SDK_INT");
    }
    env->SetStaticIntField(version.Get(), id, sdkInt);
}

}  // namespace

JObjectRef AndroidDevice::StartActivity() {
    return Device().CallStatic<JObjectRef>("startActivity");
}

void AndroidDevice::SetCurrentActivity(const JObjectRef& activity) {
    Device().CallStatic("setCurrentActivity", {activity});
}

void AndroidDevice::SetSdkInt(std::int32_t sdkInt) {
    WriteSdkInt(sdkInt);
}

void AndroidDevice::Reset() {
    Device().CallStatic("reset");
    // Java code cannot assign the final field, so Java only supplies the start value and the write
    // happens here.
    WriteSdkInt(Device().CallStatic<std::int32_t>("initialSdkInt"));
}

void AndroidDevice::WaitUiIdle() {
    // Lives until the function returns, so it spans the whole blocking call below.
    java::JavaWait wait;
    Device().CallStatic("waitIdle");
}

void AndroidDevice::FailNextRunOnUiThread(const std::string& message) {
    Device().CallStatic("failNextRunOnUiThread", {message});
}

std::vector<ShownToast> AndroidDevice::Toasts() {
    const JClassRef recorder = Recorder();
    std::vector<ShownToast> toasts;
    // Read once: with a count of 2 the loop fetches indexes 0 and 1, and a toast recorded
    // meanwhile is left out.
    const std::int32_t count = recorder.CallStatic<std::int32_t>("toastCount");
    for (std::int32_t i = 0; i < count; ++i) {
        toasts.push_back({Text(recorder, "toastText", i),
                          recorder.CallStatic<std::int32_t>("toastDuration", {i}),
                          Text(recorder, "toastThread", i)});
    }
    return toasts;
}

std::vector<UiRun> AndroidDevice::UiRuns() {
    const JClassRef recorder = Recorder();
    std::vector<UiRun> runs;
    const std::int32_t count = recorder.CallStatic<std::int32_t>("uiRunCount");
    for (std::int32_t i = 0; i < count; ++i) {
        runs.push_back(
            {Text(recorder, "uiRunThread", i), recorder.CallStatic<bool>("uiRunInline", {i})});
    }
    return runs;
}

std::vector<std::string> AndroidDevice::UncaughtFailures() {
    const JClassRef recorder = Recorder();
    std::vector<std::string> failures;
    const std::int32_t count = recorder.CallStatic<std::int32_t>("uncaughtCount");
    for (std::int32_t i = 0; i < count; ++i) failures.push_back(Text(recorder, "uncaught", i));
    return failures;
}

}  // namespace store::desktop

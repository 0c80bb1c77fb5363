/*
 * Turns a rectangle of the game's UI into the pixel frame that a native template load passes to
 * Java. SetTargetPos publishes the frame in adPos; a load then reads it twice, once in BeginLoad
 * to check it and once when its arguments are built and JavaFrame copies it into an int[].
 */
#include "storelayer/ads/NativeTemplateAD.h"

#include <cstdint>
#include <locale>
#include <memory>
#include <string>

#include "storelayer/javabridge/AndroidNativeTools.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store {

namespace {

// A pixel coordinate with one decimal place, with the current locale's decimal separator and no
// digit grouping.
std::string OneDecimal(std::int32_t value) {
    // With a value of 12 this gives "12.0", or "12,0" where the locale uses a decimal comma.
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    return std::to_string(value) + point + '0';
}

}  // namespace

void NativeTemplateAD::SetTargetPos(const UIRect* adTargetPosSize) {
    if (adTargetPosSize == nullptr) {
        LogWarning("NativeTemplateAD:SetTargetPos()  adTargetPosSize is null");
        return;
    }
    LoggingFailure("NativeTemplateAD:SetTargetPos() failed: ", [&] {
        const FrameLayout layout = AndroidNativeTools::CreateAndroidFrameLayout(adTargetPosSize);
        adPos.Store(std::make_shared<const AdPosition>(layout.begin(), layout.end()));
        LogInfo("show:(" + OneDecimal(layout[0]) + ", " + OneDecimal(layout[1]) + ")");
    });
}

JObjectRef NativeTemplateAD::JavaFrame(const AdPosition* frame) {
    if (frame == nullptr) return {};
    JNIEnv* env = java::Env();
    const auto length = static_cast<jsize>(frame->size());
    const jintArray array = env->NewIntArray(length);
    // NewIntArray returns null with a Java exception pending when it fails, so the copy is skipped
    // and the check below reports it.
    if (array != nullptr) env->SetIntArrayRegion(array, 0, length, frame->data());
    java::detail::ThrowIfPending(env);
    return JObjectRef::FromLocal(env, array);
}

void NativeTemplateAD::BeginLoad() const {
    LogInfo("NativeTmeplate:LoadAD  开始构建");
    const auto position = adPos.Load();
    // The null test must come first, since size() reads through the pointer.
    if (!position || position->size() < 4) {
        LogError("原生模板广告，必须在LoadAD 前调用SetTargetPos，提供广告位置");
    }
}

}  // namespace store

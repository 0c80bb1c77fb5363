#include "desktop/host/DesktopStack.h"

#include "desktop/host/LayerComponents.h"
#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/storesim/StoreSimulator.h"
#include "platform/java/Java.h"
#include "platform/java/ThreadHandover.h"

namespace store::desktop {
namespace {

constexpr std::string_view kDevice = "com.storelayer.desktop.AndroidDevice";

}  // namespace

DesktopStack::DesktopStack(StackOptions options) {
    EmbeddedJvm::Start();
    // The previous run's activity and simulator state must not leak into this one.
    JClassRef(kDevice).CallStatic<void>("reset");
    StoreSimulator::Reset();
    host_ = std::make_unique<DesktopHost>(options.host);
    RegisterLayerComponents(host_->Components());
    if (options.startActivity)
        activity_ = JClassRef(kDevice).CallStatic<JObjectRef>("startActivity");
    // What the last frame posted to the UI thread reaches the store before its time moves on.
    host_->Runtime().AddFrameHook([this](std::int64_t) { AwaitUiIdle(); });
    host_->Runtime().AddFrameHook(StoreSimulator::FrameHook());
}

DesktopStack::~DesktopStack() {
    // Let work already posted to Java finish while the layer's objects still exist.
    try {
        StoreSimulator::AwaitIdle();
        AwaitUiIdle();
    } catch (...) {
    }
    host_.reset();
    try {
        JClassRef(kDevice).CallStatic<void>("reset");
    } catch (...) {
    }
}

void DesktopStack::AwaitUiIdle() {
    if (!activity_) return;
    java::JavaWait wait;
    activity_.Call<void>("waitIdle");
}

}  // namespace store::desktop

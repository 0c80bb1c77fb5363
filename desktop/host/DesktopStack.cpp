#include "desktop/host/DesktopStack.h"

#include "desktop/android/AndroidDevice.h"
#include "desktop/host/LayerComponents.h"
#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop {

DesktopStack::DesktopStack(StackOptions options) {
    EmbeddedJvm::Start();
    // The previous run's activity and simulator state must not leak into this one.
    AndroidDevice::Reset();
    StoreSimulator::Reset();
    host_ = std::make_unique<DesktopHost>(options.host);
    RegisterLayerComponents(host_->Components());
    if (options.startActivity) activity_ = AndroidDevice::StartActivity();
    // The store's time moves on at each frame; it first waits until what the last frame posted
    // to the UI thread has run (all activities share the one UI thread), so that work reaches
    // the store before its time moves on.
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
        AndroidDevice::Reset();
    } catch (...) {
    }
}

void DesktopStack::AwaitUiIdle() {
    if (activity_) AndroidDevice::WaitUiIdle();
}

}  // namespace store::desktop

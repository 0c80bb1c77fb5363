/*
 * Gives ad bridges their common parts: the time of the next fetch, posting work to the UI thread,
 * and the holds taken for loads in progress. The base LoadAD calls start no load and only move the
 * fetch time on. Posts and holds use shared_from_this, so the object must already be owned by a
 * shared_ptr.
 */
#include "ads/ADBridge.h"

#include <utility>

#include "javabridge/UiThread.h"
#include "platform/Services.h"
#include "platform/java/JavaVM.h"

namespace store {

ADBridge::ADBridge(std::string postId, std::shared_ptr<const UiThreadPort> port)
    : mPostId(std::move(postId)), port_(std::move(port)) {}

bool ADBridge::IsCanLoadAD() const {
    return Clock().UtcNowTicks() >= nextFetchTime;
}

void ADBridge::UpdateNextFetchTime() {
    // Widened before multiplying: at 10,000 ticks per millisecond, 300,000 ms is already
    // 3,000,000,000, beyond 32 bits.
    nextFetchTime = Clock().UtcNowTicks() +
                    static_cast<std::int64_t>(fetchTimeout.load()) * kTicksPerMillisecond;
}

void ADBridge::LoadAD(const std::string& /*postId*/) {
    UpdateNextFetchTime();
}

void ADBridge::LoadAD() {
    UpdateNextFetchTime();
}

std::shared_ptr<const UiThreadPort> ADBridge::Port() const {
    return port_ ? port_ : UiThreadPort::Registered();
}

JObjectRef ADBridge::TakeActivity() const {
    return Port()->Activity();
}

void ADBridge::PostToUiThread(const JObjectRef& activity, std::string operation,
                              std::function<void()> action) {
    // Without `store::` this would find the member itself and recurse without end.
    store::PostToUiThread(activity, operation + " failed: ", std::move(action));
}

void ADBridge::PostBridgeCall(const JObjectRef& bridge, std::string_view unit,
                              std::string_view method) {
    if (!Application().IsMobilePlatform()) return;
    auto self = shared_from_this();
    std::string operation = std::string(unit) + "." + std::string(method);
    // `bridge` is captured by reference and tested when the task runs. It must be a member of this
    // object, which `self` keeps alive until then.
    Port()->Post(operation + " failed: ",
                 [self = std::move(self), &bridge, method = std::string(method)] {
                     if (bridge) bridge.Call<void>(method);
                 });
}

std::shared_ptr<ADBridge::LoadHold> ADBridge::HoldForLoad() {
    auto hold = std::make_shared<LoadHold>(shared_from_this());
    const std::lock_guard lock(holdsMutex_);
    std::erase_if(holds_, [](const std::weak_ptr<LoadHold>& held) { return held.expired(); });
    holds_.push_back(hold);
    return hold;
}

void ADBridge::ReleaseLoadHolds() {
    std::vector<std::weak_ptr<LoadHold>> held;
    {
        const std::lock_guard lock(holdsMutex_);
        // Emptied under the lock but released outside it, so Release may come back to HoldForLoad
        // without a deadlock.
        held.swap(holds_);
    }
    for (const auto& claim : held)
        if (auto hold = claim.lock()) hold->Release();
}

bool ADBridge::RefusesLoad(const char* refusal) const {
    if (!IsCanLoadAD()) return false;
    LogError(refusal);
    return true;
}

JObjectRef ADBridge::NewBridgeObject(std::string_view className) {
    if (!java::Available()) return {};
    return JObjectRef::New(className);
}

bool ADBridge::IsLandscapeScreen() {
    const IApplication& application = Application();
    return application.ScreenWidth() > application.ScreenHeight();
}

}  // namespace store

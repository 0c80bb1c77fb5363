/*
 * Keeps the load throttle as one UTC deadline that both LoadAD versions push forward and the
 * window queries compare with the clock. It also supplies what the units share: the port, the
 * placement text and the Java object.
 */
#include "storelayer/ads/ADBridge.h"

#include <utility>

#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store {

ADBridge::ADBridge(std::string postId, std::shared_ptr<const UiThreadPort> port)
    : mPostId(std::move(postId)), port_(std::move(port)) {}

bool ADBridge::IsCanLoadAD() const {
    // The deadline starts at 0, so a unit that has never loaded is free to load.
    return Clock().UtcNowTicks() >= nextFetchTime;
}

std::int64_t ADBridge::FetchWindowLeftMillis() const {
    const std::int64_t left = nextFetchTime - Clock().UtcNowTicks();
    // Adding one tick less than a millisecond rounds up: with 10,000 ticks per millisecond, 15,000
    // ticks left gives 2, not 1.
    return left <= 0 ? 0 : (left + kTicksPerMillisecond - 1) / kTicksPerMillisecond;
}

void ADBridge::UpdateNextFetchTime() {
    // Widened before multiplying, so a long timeout cannot overflow 32 bits; 3000 ms adds
    // 30,000,000 ticks.
    nextFetchTime = Clock().UtcNowTicks() +
                    static_cast<std::int64_t>(fetchTimeout.load()) * kTicksPerMillisecond;
}

void ADBridge::LoadAD(const std::string& /*postId*/) {
    UpdateNextFetchTime();
}

void ADBridge::LoadAD() {
    UpdateNextFetchTime();
}

std::shared_ptr<const PostIdText> ADBridge::SharedPostId(const std::string& postId) {
    const std::lock_guard lock(postIdMutex_);
    // A new id replaces only the cached pointer; loads still holding the earlier text keep it
    // alive.
    if (!lastPostId_ || lastPostId_->Text() != postId)
        lastPostId_ = std::make_shared<const PostIdText>(postId);
    return lastPostId_;
}

std::shared_ptr<const UiThreadPort> ADBridge::Port() const {
    return port_ ? port_ : UiThreadPort::Registered();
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

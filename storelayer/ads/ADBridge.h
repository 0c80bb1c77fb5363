#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "storelayer/ads/PostIdText.h"
#include "storelayer/ads/UiThreadPort.h"
#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// Base of the six ad units. Holds the placement id and the fetch throttle: a window of
// `fetchTimeout` milliseconds that every load request starts again. Units do not refuse loads
// inside the window; callers test IsCanLoadAD first. The common load, show and destroy
// sequence lives in AdUnit (AdUnit.h), from which every unit derives.
//
// Units are owned by std::shared_ptr: the actions they post to the Android UI thread hold the
// unit, and so does each load in flight. Every Java call of a unit runs on the UI thread,
// through the activity's runOnUiThread. No operation throws: a request that cannot be posted
// (no manager, no activity, a unit not shared-owned) and a failure on the UI thread are each
// one error line "<kind>.<operation> failed: <message>" (the splash and native template loads
// log a warning of their own instead, see their headers).
class ADBridge : public std::enable_shared_from_this<ADBridge> {
  public:
    virtual ~ADBridge() = default;
    ADBridge(const ADBridge&) = delete;
    ADBridge& operator=(const ADBridge&) = delete;

    // Milliseconds. Written on the game thread, read by load actions on the UI thread.
    std::atomic<std::int32_t> fetchTimeout{3000};

    // Whether the throttle window has run out, on the UTC clock. Reads the clock every call.
    bool IsCanLoadAD() const;
    // Milliseconds until the throttle window runs out (rounded up); 0 once it has.
    std::int64_t FetchWindowLeftMillis() const;

    // The base versions only renew the throttle.
    virtual void LoadAD(const std::string& postId);
    virtual void LoadAD();
    virtual void ShowAD() = 0;
    virtual void DestroyAD() = 0;
    // Every load of the unit in flight ends now: their listeners let go of the unit (an event
    // that still comes reaches its handlers, and the unit only while something else holds it).
    // For an owner that goes and so can no longer show what they load. Any thread.
    virtual void EndLoads() noexcept = 0;

  protected:
    // Without a port the unit uses the registered manager's, at each request.
    ADBridge(std::string postId, std::shared_ptr<const UiThreadPort> port);

    // The port this unit reaches the activity and the UI thread through.
    std::shared_ptr<const UiThreadPort> Port() const;

    // For the loads that refuse a non-positive fetchTimeout, called just after the throttle was
    // renewed: the window is then already over only for such a timeout. Logs `refusal` as an
    // error and returns true when the load is refused.
    bool RefusesLoad(const char* refusal) const;

    // A new instance of the unit's Java bridge class. Without a Java side (a desktop build with
    // no JVM) the handle stays empty.
    static JObjectRef NewBridgeObject(std::string_view className);

    // True when the screen is wider than it is tall.
    static bool IsLandscapeScreen();

    // `postId` as a shared text for a load in flight. A unit loads the same placement again and
    // again, so the text of the previous load (and its Java String) is handed out again while
    // it matches.
    std::shared_ptr<const PostIdText> SharedPostId(const std::string& postId);

    std::string mPostId;
    // End of the throttle window in UTC ticks (100 ns since 0001-01-01).
    std::int64_t nextFetchTime = 0;

  private:
    void UpdateNextFetchTime();

    const std::shared_ptr<const UiThreadPort> port_;
    std::mutex postIdMutex_;
    std::shared_ptr<const PostIdText> lastPostId_;  // guarded by postIdMutex_
};

}  // namespace store

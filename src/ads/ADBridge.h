#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/UiThreadPort.h"
#include "platform/AtomicSharedPtr.h"
#include "platform/Callback.h"
#include "platform/java/JObjectRef.h"

namespace store {

// Base of the six ad units. Holds the placement id and the fetch throttle: a window of
// `fetchTimeout` milliseconds that every load request starts again. Units do not refuse loads
// inside the window; callers test IsCanLoadAD first.
//
// Units are owned by std::shared_ptr: the actions they post to the Android UI thread hold the unit.
// Every Java call of a unit runs on the UI thread, through the activity's runOnUiThread.
class ADBridge : public std::enable_shared_from_this<ADBridge> {
  public:
    virtual ~ADBridge() = default;
    ADBridge(const ADBridge&) = delete;
    ADBridge& operator=(const ADBridge&) = delete;

    // Milliseconds. Written on the game thread, read by load actions on the UI thread.
    std::atomic<std::int32_t> fetchTimeout{3000};

    // Whether the throttle window has run out, on the UTC clock. Reads the clock every call.
    bool IsCanLoadAD() const;

    // The base versions only renew the throttle.
    virtual void LoadAD(const std::string& postId);
    virtual void LoadAD();
    virtual void ShowAD() = 0;
    virtual void DestroyAD() = 0;

  protected:
    // Without a port the unit uses the registered manager's, at each request.
    ADBridge(std::string postId, std::shared_ptr<const UiThreadPort> port);

    // A load's claim on its unit. The load's listener holds it, and through it the unit, until
    // one of the load's ending events (failure, close, skip, time-over) has been handled, or
    // DestroyAD drops the load, or Java lets go of the listener. So a ready event can still
    // show the ad on the unit that loaded it after the manager replaced that unit, and no
    // cycle through the unit's Java bridge object (which holds the listener) outlives the load.
    class LoadHold {
      public:
        explicit LoadHold(std::shared_ptr<ADBridge> unit) : unit_(std::move(unit)) {}
        void Release() { unit_.Store(nullptr); }

      private:
        AtomicSharedPtr<ADBridge> unit_;
    };

    // A new claim of a load on this unit; throws std::bad_weak_ptr when the unit is not
    // shared-owned.
    std::shared_ptr<LoadHold> HoldForLoad();
    // Drops the claims of every load requested so far.
    void ReleaseLoadHolds();

    // The handlers of an ending event: `handlers`, then the release of `hold`, which happens
    // also when a handler throws.
    template <class... Args>
    static Callback<Args...> EndingLoad(Callback<Args...> handlers,
                                        std::shared_ptr<LoadHold> hold) {
        return Callback<Args...>(
            [handlers = std::move(handlers), hold = std::move(hold)](Args... args) {
                struct ReleaseOnExit {
                    LoadHold& hold;
                    ~ReleaseOnExit() { hold.Release(); }
                } release{*hold};
                handlers.Invoke(std::move(args)...);
            });
    }

    // The port this unit reaches the activity and the UI thread through.
    std::shared_ptr<const UiThreadPort> Port() const;
    // The activity of the SDK manager, read now; throws std::logic_error when there is no
    // manager.
    JObjectRef TakeActivity() const;
    // Wraps `action` in a Runnable and hands it to the activity's runOnUiThread.
    // A failure of the action on the UI thread is logged as "<operation> failed: <message>".
    static void PostToUiThread(const JObjectRef& activity, std::string operation,
                               std::function<void()> action);
    // Show and destroy: posts a call of the bridge method `method` without arguments. The action
    // holds the unit, so `bridge` (a field of this unit) outlives it; without a bridge object it
    // does nothing. Off a mobile platform nothing is posted.
    void PostBridgeCall(const JObjectRef& bridge, std::string_view unit, std::string_view method);

    // For the loads that refuse a non-positive fetchTimeout, called just after the throttle was
    // renewed: the window is then already over only for such a timeout. Logs `refusal` as an
    // error and returns true when the load is refused.
    bool RefusesLoad(const char* refusal) const;

    // Posts the bridge's LoadAD, with the arguments `makeArgs` gives from the unit on the UI
    // thread. Like PostBridgeCall, the action holds the unit and does nothing without a bridge
    // object; a failure is logged under "<unit>.LoadAD".
    template <class Unit, class MakeArgs>
    void PostLoadCall(const JObjectRef& activity, std::string_view unit, const JObjectRef& bridge,
                      MakeArgs makeArgs) {
        PostToUiThread(activity, std::string(unit) + ".LoadAD",
                       [self = SharedAs<Unit>(), &bridge, makeArgs = std::move(makeArgs)] {
                           if (bridge) bridge.Call<void>("LoadAD", makeArgs(*self));
                       });
    }

    // This unit as its concrete type; throws std::bad_weak_ptr when it is not shared-owned.
    template <class Unit>
    std::shared_ptr<Unit> SharedAs() {
        return std::static_pointer_cast<Unit>(shared_from_this());
    }

    // A new instance of the unit's Java bridge class. Without a Java side (a desktop build with no
    // JVM) the handle stays empty.
    static JObjectRef NewBridgeObject(std::string_view className);

    // True when the screen is wider than it is tall.
    static bool IsLandscapeScreen();

    std::string mPostId;
    // End of the throttle window in UTC ticks (100 ns since 0001-01-01).
    std::int64_t nextFetchTime = 0;

  private:
    void UpdateNextFetchTime();

    const std::shared_ptr<const UiThreadPort> port_;

    std::mutex holdsMutex_;
    std::vector<std::weak_ptr<LoadHold>> holds_;
};

}  // namespace store

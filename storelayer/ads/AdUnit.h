#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "storelayer/ads/ADBridge.h"
#include "storelayer/ads/UiThreadPort.h"
#include "storelayer/javabridge/LoadHolds.h"
#include "storelayer/javabridge/UiThread.h"
#include "storelayer/platform/Callback.h"
#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/PreparedCall.h"

namespace store {

// One event of an ad kind: the unit's callback field and the event of the load's listener
// that a load copies it into. An ending event (failure, close, skip, time-over) ends the load,
// which then lets go of its unit (javabridge/LoadHolds.h).
// The listener's events are owned (dispatched) by its base, AdListener.
template <class Unit, class Listener, class Owner, class... Args>
struct AdEvent {
    Callback<Args...> Unit::*field;
    Event<Owner, Args...> Listener::*event;
    bool endsLoad;
};

template <class Unit, class Listener, class Owner, class... Args>
constexpr AdEvent<Unit, Listener, Owner, Args...> Route(Callback<Args...> Unit::*field,
                                                        Event<Owner, Args...> Listener::*event) {
    return {field, event, false};
}
template <class Unit, class Listener, class Owner, class... Args>
constexpr AdEvent<Unit, Listener, Owner, Args...> RouteEnding(
    Callback<Args...> Unit::*field, Event<Owner, Args...> Listener::*event) {
    return {field, event, true};
}

// The list a field's handlers and a load's own made together for one event, kept by the unit and
// given again while both sides are the same handlers, so that loads with handlers on both sides
// do not make the same list each time.
template <class... Args>
class CombinedHandlers {
  public:
    const Callback<Args...>& Of(const Callback<Args...>& field, const Callback<Args...>& own) {
        if (!(field == field_ && own == own_)) {
            both_ = field + own;
            field_ = field;
            own_ = own;
        }
        return both_;
    }

  private:
    Callback<Args...> field_;
    Callback<Args...> own_;
    Callback<Args...> both_;
};

// One CombinedHandlers per route of a kind's Events(), in the same order.
template <class Route>
struct CombinedFor;
template <class Unit, class Listener, class Owner, class... Args>
struct CombinedFor<AdEvent<Unit, Listener, Owner, Args...>> {
    using Type = CombinedHandlers<Args...>;
};
template <class Routes>
struct CombinedTable;
template <class... Routes>
struct CombinedTable<std::tuple<Routes...>> {
    using Type = std::tuple<typename CombinedFor<Routes>::Type...>;
};

// How a load's own handlers (AdUnit::LoadAD) go with the unit's callback fields: after what
// each field holds, or in place of it for every event the load's handlers set (the other
// events hear the fields).
enum class OwnHandlers { BesideFields, InsteadOfFields };

// The shape every ad kind shares: the Java bridge object, load, show and destroy posted to the
// UI thread through the unit's port, the mobile guard, the throttle renewals, and the copying
// of the callback fields (and of the load's own handlers) into each load's listener. A kind is
// a declaration; adding a seventh takes one class like these and one presentation method on
// the manager:
//
//   struct XADCallbacks {                                 the public callback fields, which
//       Callback<> onAdShowCallback;  ...                 are also a load's own handlers
//   };
//   class XAD final : public AdUnit<XAD, UnifiedVivoXAdListener, XADCallbacks> {
//     public:
//       explicit XAD(const std::string& postId, std::shared_ptr<const UiThreadPort> port = {})
//           : AdUnit(postId, std::move(port)) {}
//       static constexpr std::string_view kName = "XAD";   names it in failure lines
//       static constexpr std::string_view kBridgeClass = storebridge::kXAD;
//     private:
//       friend AdUnit;
//       // Field -> listener event, in the order a load adds them; RouteEnding for the events
//       // that end a load. Every declared event once: a mismatch does not compile.
//       static constexpr auto Events() { return std::tuple{Route(...), RouteEnding(...)}; }
//       // Fixes now what the request fixes (an orientation) and returns what gives, as a
//       // tuple, the "LoadAD" arguments between the post id and the listener from the unit on
//       // the UI thread (values read when the action runs): std::int32_t, bool or JObjectRef.
//       static auto LoadArguments();
//   };
//
// Every "LoadAD" takes the activity taken at the request, the post id, those arguments and the
// load's listener, in that order; the method is chosen once per kind (PreparedCall).
//
// and, where the kind needs them, these to hide the defaults below: kRefusal (the load is
// refused with that error line when the window is already over after the renewal),
// kLoadErrorPrefix (a failure of the request is logged as a warning with that prefix, the
// message and the stack trace, instead of the error line "<kName>.LoadAD failed: <message>"),
// BeginLoad() (start message and checks, inside that guard) and OwnPostId() (what LoadAD() loads).
// Then declare the Java class in javabridge/StoreBridge.h (name and contract) and the listener
// interface in java/gen/StoreListeners.txt, from which its listener class is generated.
template <class Self, class Listener, class Fields>
class AdUnit : public ADBridge, public Fields {
  public:
    // The handlers of one load: the same events as the unit's public callback fields.
    using LoadHandlers = Fields;

    void LoadAD(const std::string& postId) override {
        LoadAD(postId, NoHandlers(), OwnHandlers::BesideFields);
    }
    // Renews the throttle, then loads the unit's own post id (renewing it again).
    void LoadAD() override { LoadAD(NoHandlers(), OwnHandlers::BesideFields); }

    // A load that also runs `own`, the handlers of this one load, beside (or, where `own`
    // sets an event and `how` says so, instead of) what the unit's fields hold at the request.
    // `own` is copied; what a field holds stays as it is.
    void LoadAD(const std::string& postId, const LoadHandlers& own,
                OwnHandlers how = OwnHandlers::BesideFields) {
        ADBridge::LoadAD(postId);
        if (!Application().IsMobilePlatform()) return;
        if constexpr (Self::kRefusal != nullptr) {
            if (RefusesLoad(Self::kRefusal)) return;
        }
        try {
            RequestLoad(postId, own, how);
        } catch (...) {
            if constexpr (Self::kLoadErrorPrefix != nullptr) {
                LogWarningWithTrace(Self::kLoadErrorPrefix, std::current_exception());
            } else {
                LogFailure(LoadFailurePrefix(), std::current_exception());
            }
        }
    }

    void LoadAD(const LoadHandlers& own, OwnHandlers how = OwnHandlers::BesideFields) {
        ADBridge::LoadAD();
        LoadAD(self().OwnPostId(), own, how);
    }

    // A show the SDK refused (the call failed to post or threw on the UI thread) owes no
    // more events either: the unit's loads end then, as on DestroyAD.
    void ShowAD() override {
        static const std::string failurePrefix = std::string(Self::kName) + ".ShowAD failed: ";
        PostBridgeCall("ShowAD", failurePrefix, EndsLoadsOnFailure::Yes);
    }

    // The destroyed ad owes no more events: the unit's loads end here, whether or not the call
    // could be posted.
    void DestroyAD() override {
        static const std::string failurePrefix = std::string(Self::kName) + ".DestroyAD failed: ";
        EndLoads();
        PostBridgeCall("DestroyAD", failurePrefix, EndsLoadsOnFailure::No);
    }

    void EndLoads() noexcept override { holds_->ReleaseAll(); }

  protected:
    AdUnit(std::string postId, std::shared_ptr<const UiThreadPort> port)
        : ADBridge(std::move(postId), std::move(port)),
          bridge_(NewBridgeObject(Self::kBridgeClass)) {}

    // Defaults a kind may hide.
    static constexpr const char* kRefusal = nullptr;
    static constexpr const char* kLoadErrorPrefix = nullptr;
    void BeginLoad() const {}
    const std::string& OwnPostId() const { return mPostId; }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }

    // Throws std::bad_weak_ptr when the unit is not shared-owned.
    std::shared_ptr<Self> SharedSelf() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }

    static const std::string& LoadFailurePrefix() {
        static const std::string prefix = std::string(Self::kName) + ".LoadAD failed: ";
        return prefix;
    }

    static const LoadHandlers& NoHandlers() {
        static const LoadHandlers none;
        return none;
    }

    void RequestLoad(const std::string& postId, const LoadHandlers& own, OwnHandlers how) {
        self().BeginLoad();
        auto unit = SharedSelf();
        // The kind's routes against the listener's declared events: a mismatch fails here.
        static_assert(
            Listener::template RoutesEveryEvent<decltype([] { return Self::Events(); })>());
        auto listener = std::make_shared<Listener>();
        CopyAllInto(*listener, own, how);
        listener->HoldLoad(holds_, unit);
        JObjectRef activity = Port()->Activity();
        PostToUiThreadWithConstantPrefix(
            activity, LoadFailurePrefix(),
            [unit = std::move(unit), activity, postIdText = SharedPostId(postId),
             listener = std::move(listener), arguments = self().LoadArguments()] {
                try {
                    unit->CallLoad(activity, *postIdText, arguments(*unit), *listener);
                } catch (...) {
                    // A load the bridge refused owes no events: it ends at once rather than
                    // when Java collects the runnable that still holds its listener.
                    listener->ReleaseLoad();
                    throw;
                }
            });
    }

    // UI thread: the bridge's "LoadAD" with the activity, the post id, the kind's arguments and
    // the listener, the method chosen once per kind; without a bridge object nothing happens.
    template <class... Middle>
    void CallLoad(const JObjectRef& activity, const PostIdText& postId,
                  const std::tuple<Middle...>& middle, Listener& listener) const {
        if (!bridge_) return;
        static const PreparedCall<void(JObjectRef, JObjectRef, Middle..., JObjectRef)> loadAD(
            Self::kBridgeClass, "LoadAD");
        std::apply(
            [&](const Middle&... values) {
                loadAD(bridge_, activity, postId.Java(), values..., listener.JavaObject());
            },
            middle);
    }

    // Every route of the kind into the load's listener (CopyInto), with the unit's list of
    // each event's field and own handlers together, made at the first load (its type needs the
    // whole kind) and kept for the unit's life. On the requesting thread, as the fields it reads.
    void CopyAllInto(Listener& listener, const LoadHandlers& own, OwnHandlers how) {
        using Routes = decltype(Self::Events());
        using Table = typename CombinedTable<Routes>::Type;
        if (!combined_) combined_ = std::make_shared<Table>();
        auto& table = *static_cast<Table*>(combined_.get());
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            constexpr Routes routes = Self::Events();
            (CopyInto(listener, std::get<I>(routes), std::get<I>(table), own, how), ...);
        }
        (std::make_index_sequence<std::tuple_size_v<Routes>>{});
    }

    // The handlers the field holds now, then the load's own, go to the listener's event (one
    // list: no second copy, and the unit's list again while both sides are unchanged); the
    // listener releases the load's hold after the handlers of an ending event.
    template <class Entry, class Combined>
    void CopyInto(Listener& listener, const Entry& entry, Combined& combined,
                  const LoadHandlers& own, OwnHandlers how) const {
        const auto& mine = own.*(entry.field);
        if (how == OwnHandlers::InsteadOfFields && !mine.IsEmpty()) {
            listener.*(entry.event) += mine;
        } else {
            listener.*(entry.event) += combined.Of(self().*(entry.field), mine);
        }
        if (entry.endsLoad) listener.EndLoadOn(&(listener.*(entry.event)));
    }

    enum class EndsLoadsOnFailure : bool { No, Yes };

    // Show and destroy: the bridge method without arguments, posted to the UI thread. The
    // action holds the unit; without a bridge object it does nothing. Off a mobile platform
    // nothing is posted. A failure to post (no manager, no activity, an unshared unit) is
    // logged here with `failurePrefix`, one on the UI thread there. With
    // EndsLoadsOnFailure::Yes either failure ends the unit's loads.
    // `method` and `failurePrefix` live as long as the program.
    void PostBridgeCall(std::string_view method, std::string_view failurePrefix,
                        EndsLoadsOnFailure ends) {
        if (!Application().IsMobilePlatform()) return;
        const bool endsLoads = ends == EndsLoadsOnFailure::Yes;
        const bool posted = LoggingFailure(failurePrefix, [&] {
            PostToUiThreadWithConstantPrefix(Port()->Activity(), failurePrefix,
                                             [unit = SharedSelf(), method, endsLoads] {
                                                 try {
                                                     unit->CallBridge(method, {});
                                                 } catch (...) {
                                                     if (endsLoads) unit->EndLoads();
                                                     throw;
                                                 }
                                             });
        });
        if (!posted && endsLoads) EndLoads();
    }

    // UI thread: a call on the bridge object; without one (no Java side) nothing happens.
    void CallBridge(std::string_view method, JArgView args) const {
        if (bridge_) bridge_.Call<void>(method, args);
    }

    // Created with the unit and held for its whole life; nothing replaces it.
    const JObjectRef bridge_;
    const std::shared_ptr<LoadHolds> holds_ = std::make_shared<LoadHolds>();
    std::shared_ptr<void> combined_;  // CombinedTable<decltype(Self::Events())>::Type
};

}  // namespace store

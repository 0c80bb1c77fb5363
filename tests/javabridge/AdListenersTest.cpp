/*
 * Drives the ad listeners through a simulated SDK and through direct Java calls, and checks what
 * their native handlers hear. The simulator-driven tests queue an answer with Sim, call LoadAD
 * and, for a filled ad, ShowAD on a Java bridge object, and move a simulated clock so that answers
 * and play scripts fall due. Handlers then record entries that are compared with the expected
 * ones. The direct tests call methods on JavaObject() and need no clock. The rest compare the
 * listeners' bindings with kDeclaredMethods and check when a load's hold on its owner ends.
 */
#include "storelayer/javabridge/AdListeners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "StoreSimFixture.h"
#include "storelayer/javabridge/SdkCallbacks.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {
namespace {

using desktop::SimAdKind;
using Strings = std::vector<std::string>;
using AdListenersTest = StoreSimTest;

// Handlers that write what they heard as "method(argument)@thread".
template <class L>
void Note(Event<L>& event, HeardLog& log, std::string name) {
    // The thread name is read when the event fires, so the entry shows where the call came from,
    // not where the subscription was made. The log is captured by reference and must outlive the
    // listener; the name is a copy.
    event += Callback<>([&log, name] { log.Add(name + "@" + CurrentJavaThread()); });
}
template <class L>
void Note(Event<L, JObjectRef>& event, HeardLog& log, std::string name) {
    // An absent view is written as "none" instead of asking an empty handle for its class.
    event += Callback<JObjectRef>([&log, name](const JObjectRef& view) {
        log.Add(name + "(" + (view ? view.ClassName() : "none") + ")@" + CurrentJavaThread());
    });
}
template <class L>
void Note(Event<L, VivoAdErrorObjectAgent>& event, HeardLog& log, std::string name) {
    event += Callback<VivoAdErrorObjectAgent>([&log, name](const VivoAdErrorObjectAgent& error) {
        log.Add(name + "(" + error.toString() + ")@" + CurrentJavaThread());
    });
}

// A listener with every declared event noted under its Java method's name.
template <class L>
std::shared_ptr<JInterfaceProxy> ListenToAll(HeardLog& log) {
    auto listener = std::make_shared<L>();
    // DeclaredEvents returns a tuple whose entries pair a member pointer to an event with its Java
    // method name. The fold subscribes to each, and the event's type picks the Note overload, so
    // an event added to that tuple is heard here without an edit.
    std::apply(
        [&](const auto&... e) { (Note((*listener).*(e.event), log, std::string(e.method)), ...); },
        L::DeclaredEvents());
    return listener;
}

std::shared_ptr<JInterfaceProxy> ListenToAll(SimAdKind kind, HeardLog& log) {
    switch (kind) {
        case SimAdKind::Splash:
            return ListenToAll<UnifiedVivoSplashAdListener>(log);
        case SimAdKind::Banner:
            return ListenToAll<UnifiedVivoBannerAdListener>(log);
        case SimAdKind::Interstitial:
        case SimAdKind::InterstitialVideo:
            return ListenToAll<UnifiedVivoInterstitialAdListener>(log);
        case SimAdKind::RewardVideo:
            return ListenToAll<UnifiedVivoRewardVideoAdListener>(log);
        case SimAdKind::NativeTemplate:
            return ListenToAll<UnifiedVivoNativeExpressAdListener>(log);
    }
    return nullptr;
}

// What a test needs to load one kind of ad: the Java bridge class to create, and a function that
// puts the activity and listener into the argument list which that class's LoadAD takes.
struct AdKindInfo {
    SimAdKind kind;
    const char* bridgeClass;
    std::function<JArgs(const JObjectRef& activity, std::shared_ptr<JInterfaceProxy>)> loadArgs;
};

// The table is indexed by the numeric value of SimAdKind as well as looped over, so its rows must
// stay in the enum's order.
const std::vector<AdKindInfo>& Kinds() {
    static const std::vector<AdKindInfo> kinds = {
        {SimAdKind::Splash, "com.my.vivos.sdk.bridge.SplashADBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a, "splash-id", std::int32_t{3000}, std::int32_t{1}, l};
         }},
        {SimAdKind::Banner, "com.my.vivos.sdk.bridge.BannerADShowBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a, "banner-id", std::int32_t{3000}, false, l};
         }},
        {SimAdKind::Interstitial, "com.my.vivos.sdk.bridge.InterstitialADShowBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a, "interstitial-id", std::int32_t{3000}, l};
         }},
        {SimAdKind::InterstitialVideo, "com.my.vivos.sdk.bridge.InterstitialVideoADShowBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a, "video-id", std::int32_t{3000}, l};
         }},
        {SimAdKind::RewardVideo, "com.my.vivos.sdk.bridge.RewardVideoADShowBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a, "reward-id", std::int32_t{3000}, false, l};
         }},
        {SimAdKind::NativeTemplate, "com.my.vivos.sdk.bridge.NativeTemplateADShowBridge",
         [](const JObjectRef& a, auto l) {
             return JArgs{a,
                          "native-id",
                          std::int32_t{1},
                          std::vector<std::int32_t>{0, 100, 600, 300},
                          false,
                          std::int32_t{3000},
                          l};
         }},
    };
    return kinds;
}

Strings OnSdkThread(Strings entries) {
    // Works on its own copy, so the case tables stay free of the suffix: "onAdShow" becomes
    // "onAdShow@vivo-sdk".
    for (auto& entry : entries) entry += "@vivo-sdk";
    return entries;
}

// One kind's play script and the entries it should produce, in order. A script step is an event
// and a time, as in click@100; the ready entry comes from the fill and has no step in the script.
struct PlayCase {
    SimAdKind kind;
    const char* play;
    Strings heard;
};

TEST_F(AdListenersTest, EveryEventOfEveryKindReachesItsHandlerOnTheSdkThread) {
    const char* view = "onAdReady(android.view.View)";
    const PlayCase cases[] = {
        {SimAdKind::Splash,
         "show@0 click@100 skip@200 timeover@300",
         {view, "onAdShow", "onAdClick", "onAdSkip", "onAdTimeOver"}},
        {SimAdKind::Banner,
         "show@0 click@100 close@200",
         {view, "onAdShow", "onAdClick", "onAdClose"}},
        {SimAdKind::Interstitial,
         "show@0 click@100 close@200",
         {"onAdReady", "onAdShow", "onAdClick", "onAdClose"}},
        {SimAdKind::InterstitialVideo,
         "show@0 click@100 close@200",
         {"onAdReady", "onAdShow", "onAdClick", "onAdClose"}},
        {SimAdKind::RewardVideo,
         "show@0 click@100 reward@200 close@300",
         {"onAdReady", "onAdShow", "onAdClick", "onRewardVerify", "onAdClose"}},
        {SimAdKind::NativeTemplate,
         "show@0 click@100 close@200",
         {"onAdReady(com.vivo.mobilead.unified.nativead.VivoNativeExpressView)",
          "onAdShow(com.vivo.mobilead.unified.nativead.VivoNativeExpressView)",
          "onAdClick(com.vivo.mobilead.unified.nativead.VivoNativeExpressView)",
          "onAdClose(com.vivo.mobilead.unified.nativead.VivoNativeExpressView)"}},
    };
    // The cases share one clock, which grows by 1050 in each: the first ad is filled at 50 and
    // played out by 1050, the second is filled at 1100.
    std::int64_t now = 0;
    for (const auto& c : cases) {
        const AdKindInfo& info = Kinds()[static_cast<std::size_t>(c.kind)];
        // Declared before the bridge, so it is destroyed after it in each pass; the handlers hold
        // a reference to this log.
        HeardLog heard;
        // The answer is queued before LoadAD asks for it. Its delay of 50 equals the next clock
        // step, so the ad is ready when ShowAD is called.
        Sim::AnswerAdFill(c.kind, 50, c.play);
        const JObjectRef bridge = JObjectRef::New(info.bridgeClass);
        bridge.Call("LoadAD", info.loadArgs(activity_, ListenToAll(c.kind, heard)));
        Sim::AdvanceTo(now += 50);
        bridge.Call("ShowAD");
        // The longest script ends at 300, so a step of 1000 lets each one finish inside its own
        // pass.
        Sim::AdvanceTo(now += 1000);
        EXPECT_EQ(heard.Entries(), OnSdkThread(c.heard)) << info.bridgeClass;
    }
    ExpectNoListenerFailures();
}

TEST_F(AdListenersTest, FailuresOfEveryKindArriveWrapped) {
    std::int64_t now = 0;
    for (const auto& info : Kinds()) {
        HeardLog heard;
        // Two answers are queued for the same kind and two loads consume them in order: the first
        // carries code 40218 and a message, the second a null error object. The log then shows one
        // onAdFailed for each, the null one printed with code 0.
        Sim::AnswerAdNoFill(info.kind, 40218, "没有广告", 0);
        Sim::AnswerAdNullError(info.kind, 0);
        const JObjectRef bridge = JObjectRef::New(info.bridgeClass);
        const auto listener = ListenToAll(info.kind, heard);
        bridge.Call("LoadAD", info.loadArgs(activity_, listener));
        bridge.Call("LoadAD", info.loadArgs(activity_, listener));
        Sim::AdvanceTo(now += 10);
        EXPECT_EQ(heard.Entries(),
                  OnSdkThread({"onAdFailed(VivoAdError{code=40218, msg='没有广告'})",
                               "onAdFailed(VivoAdError{code=0, msg=''})"}))
            << info.bridgeClass;
    }
    ExpectNoListenerFailures();
}

TEST_F(AdListenersTest, NullErrorGivesAWrapperHoldingNone) {
    auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
    std::vector<VivoAdErrorObjectAgent> heard;
    listener->onAdFailedCallback += Callback<VivoAdErrorObjectAgent>(
        [&heard](const VivoAdErrorObjectAgent& error) { heard.push_back(error); });
    // A null argument still reaches the handler, inside a wrapper whose javaObject is none. Since
    // such a wrapper prints with code 0, javaObject is what tells it from a real error with that
    // code.
    listener->JavaObject().Call("onAdFailed", {JObjectRef()});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].javaObject.IsNone());
}

TEST_F(AdListenersTest, ViewHandlesPassThroughUnchanged) {
    const JObjectRef view = JObjectRef::New("android.view.View", {activity_});
    const JObjectRef expressView =
        JObjectRef::New("com.vivo.mobilead.unified.nativead.VivoNativeExpressView", {activity_});
    std::vector<JObjectRef> heard;
    // One handler object is shared by the three listeners, so heard fills in call order: the
    // banner's view at 0, the splash view at 1, the four native events at 2 to 5.
    auto keep = Callback<JObjectRef>([&heard](const JObjectRef& v) { heard.push_back(v); });

    auto banner = std::make_shared<UnifiedVivoBannerAdListener>();
    banner->onAdReadyCallback += keep;
    auto splash = std::make_shared<UnifiedVivoSplashAdListener>();
    splash->onAdReadyCallback += keep;
    auto native = std::make_shared<UnifiedVivoNativeExpressAdListener>();
    native->onAdReadyCallback += keep;
    native->onAdShowCallback += keep;
    native->onAdClickCallback += keep;
    native->onAdCloseCallback += keep;

    banner->JavaObject().Call("onAdReady", {view});
    splash->JavaObject().Call("onAdReady", {view});
    for (const char* method : {"onAdReady", "onAdShow", "onAdClick", "onAdClose"})
        native->JavaObject().Call(method, {expressView});

    ASSERT_EQ(heard.size(), 6u);
    EXPECT_TRUE(heard[0].IsSameObject(view));
    EXPECT_TRUE(heard[1].IsSameObject(view));
    for (std::size_t i = 2; i < heard.size(); ++i) EXPECT_TRUE(heard[i].IsSameObject(expressView));
}

TEST_F(AdListenersTest, NativeEventsOfOneAdCarryTheSameView) {
    auto listener = std::make_shared<UnifiedVivoNativeExpressAdListener>();
    Heard<JObjectRef> heardViews;
    auto keep = Callback<JObjectRef>([&heardViews](const JObjectRef& v) { heardViews.Add(v); });
    listener->onAdReadyCallback += keep;
    listener->onAdShowCallback += keep;
    listener->onAdCloseCallback += keep;
    Sim::AnswerAdFill(SimAdKind::NativeTemplate, 0, "show@0 close@10");
    const JObjectRef bridge = JObjectRef::New("com.my.vivos.sdk.bridge.NativeTemplateADShowBridge");
    // Row 5 of the table is the native template kind.
    bridge.Call("LoadAD", Kinds()[5].loadArgs(activity_, listener));
    // The fill has no delay, so this step delivers it before ShowAD. The script closes at 10,
    // where the last step goes: ready, show and close make three views.
    Sim::AdvanceTo(0);
    bridge.Call("ShowAD");
    Sim::AdvanceTo(10);

    const auto heard = heardViews.Entries();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[0].IsSameObject(heard[1]));
    EXPECT_TRUE(heard[0].IsSameObject(heard[2]));
}

// The arguments a Java call of a declared event takes: none, the view, or the error.
template <class L, class Listener>
JArgs ArgumentsOf(Event<L> Listener::*, const JObjectRef&, const JObjectRef&) {
    // The member pointer is unnamed because only its type matters: it selects the overload at
    // compile time, as the event's type does for Note.
    return {};
}
template <class L, class Listener>
JArgs ArgumentsOf(Event<L, JObjectRef> Listener::*, const JObjectRef& view, const JObjectRef&) {
    return {view};
}
template <class L, class Listener>
JArgs ArgumentsOf(Event<L, VivoAdErrorObjectAgent> Listener::*, const JObjectRef&,
                  const JObjectRef& error) {
    return {error};
}

// EXPECT_NO_THROW expands to a statement, which cannot stand in a fold expression, so
// CallEveryMethod folds over this function instead.
void ExpectAccepted(const JObjectRef& listener, std::string_view method, const JArgs& args) {
    EXPECT_NO_THROW(listener.Call(method, args)) << listener.ClassName() << "." << method;
}

// Every declared method of L, called from Java on a listener nobody subscribed to.
template <class L>
void CallEveryMethod(const JObjectRef& view, const JObjectRef& error) {
    const auto listener = std::make_shared<L>();
    const JObjectRef java = listener->JavaObject();
    std::apply(
        [&](const auto&... e) {
            (ExpectAccepted(java, e.method, ArgumentsOf(e.event, view, error)), ...);
        },
        L::DeclaredEvents());
}

TEST_F(AdListenersTest, UnsubscribedListenersAcceptEveryCall) {
    const JObjectRef view = JObjectRef::New("android.view.View", {activity_});
    const JObjectRef expressView =
        JObjectRef::New("com.vivo.mobilead.unified.nativead.VivoNativeExpressView", {activity_});
    const JObjectRef error = VivoAdErrorObjectAgent::Builder(1, "one");
    CallEveryMethod<UnifiedVivoBannerAdListener>(view, error);
    CallEveryMethod<UnifiedVivoInterstitialAdListener>(view, error);
    // The express listener gets its own view class, and a null error in place of a real one, so
    // both forms of onAdFailed reach a listener without handlers.
    CallEveryMethod<UnifiedVivoNativeExpressAdListener>(expressView, JObjectRef());
    CallEveryMethod<UnifiedVivoRewardVideoAdListener>(view, error);
    CallEveryMethod<UnifiedVivoSplashAdListener>(view, error);
}

// Turns kind letters into binding kinds, one per parameter: "IT" gives Int, Text, and no letters
// give an empty list. An unlisted letter makes at() throw, which fails the test.
std::vector<JInterfaceProxy::Kind> KindsOf(std::string_view letters) {
    using Kind = JInterfaceProxy::Kind;
    const std::map<char, Kind> kinds = {{'I', Kind::Int},   {'Z', Kind::Boolean}, {'J', Kind::Long},
                                        {'F', Kind::Float}, {'D', Kind::Double},  {'T', Kind::Text},
                                        {'O', Kind::Object}};
    std::vector<Kind> out;
    for (char letter : letters) out.push_back(kinds.at(letter));
    return out;
}

// The native listeners, generated or written by hand, bind every method the declaration lists
// for their interface, with its parameter kinds, and nothing else.
TEST_F(AdListenersTest, EveryDeclaredMethodIsBoundByTheNativeListenerOfItsInterface) {
    const std::vector<std::shared_ptr<JInterfaceProxy>> listeners = {
        std::make_shared<SdkInitCallback>(),
        std::make_shared<VInitCallback>(),
        std::make_shared<VivoAccountCallback>(),
        std::make_shared<VivoExitCallback>(),
        std::make_shared<VivoRealNameInfoCallback>(),
        std::make_shared<UnifiedVivoBannerAdListener>(),
        std::make_shared<UnifiedVivoInterstitialAdListener>(),
        std::make_shared<UnifiedVivoNativeExpressAdListener>(),
        std::make_shared<UnifiedVivoRewardVideoAdListener>(),
        std::make_shared<UnifiedVivoSplashAdListener>(),
    };
    std::map<std::string, std::size_t, std::less<>> declared;
    for (const DeclaredMethod& method : kDeclaredMethods) {
        ++declared[std::string(method.interfaceName)];
        const auto listener = std::find_if(listeners.begin(), listeners.end(), [&](const auto& l) {
            return l->InterfaceName() == method.interfaceName;
        });
        // Must be an ASSERT, because the next check dereferences the iterator.
        ASSERT_NE(listener, listeners.end()) << "no native listener of " << method.interfaceName;
        EXPECT_GE(java::detail::MatchBinding((*listener)->Bindings(), method.method,
                                             KindsOf(method.kinds)),
                  0)
            << method.interfaceName << "." << method.method << "(" << method.kinds
            << ") is declared but not bound";
    }
    for (const auto& listener : listeners) {
        // The first loop finds declared methods that are not bound; the equal count finds bindings
        // that are not declared. With 6 methods declared and 7 bound, each lookup above succeeds
        // and this line fails. An interface without declared methods counts as 0.
        EXPECT_EQ(listener->Bindings().size(), declared[listener->InterfaceName()])
            << listener->InterfaceName()
            << " binds another number of methods than the declaration lists";
    }
}

TEST_F(AdListenersTest, HandlerSubscribedTwiceRunsTwice) {
    auto listener = std::make_shared<UnifiedVivoBannerAdListener>();
    int shows = 0;
    int failures = 0;
    const Callback<> onShow([&shows] { ++shows; });
    const Callback<VivoAdErrorObjectAgent> onFailed(
        [&failures](const VivoAdErrorObjectAgent&) { ++failures; });
    // Subscribing is additive: the same Callback object added twice is kept twice, so code that
    // subscribes again for each load would hear an event more than once.
    listener->onAdShowCallback += onShow;
    listener->onAdShowCallback += onShow;
    listener->onAdFailedCallback += onFailed;
    listener->onAdFailedCallback += onFailed;
    listener->JavaObject().Call("onAdShow");
    listener->JavaObject().Call("onAdFailed", {JObjectRef()});
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(failures, 2);
}

// A load's hold on its owner: kept through the events that do not end the load, released
// after the handlers of one that does, also when a handler throws.
TEST_F(AdListenersTest, LoadHoldEndsAfterTheHandlersOfAnEndingEvent) {
    struct Case {
        const char* ending;
        bool handlerThrows;
    };
    for (const Case& c : {Case{"onAdClose", false}, Case{"onAdClose", true},
                          Case{"onAdFailed", false}, Case{"onAdFailed", true}}) {
        SCOPED_TRACE(std::string(c.ending) + (c.handlerThrows ? " throwing" : ""));
        auto listener = std::make_shared<UnifiedVivoRewardVideoAdListener>();
        auto owner = std::make_shared<int>(1);
        // The weak pointer watches the owner without keeping it alive. The shared pointer is moved
        // into HoldLoad below, so after that the hold alone keeps the owner from expiring.
        const std::weak_ptr<int> watched = owner;
        // The ending events are named before the handlers are subscribed, yet the owner must
        // outlive those handlers, so the release cannot simply follow the order of subscription.
        listener->EndLoadOn(&listener->onAdCloseCallback);
        listener->EndLoadOn(&listener->onAdFailedCallback);
        listener->HoldLoad(std::make_shared<LoadHolds>(), std::move(owner));
        bool aliveInHandler = false;
        // Records the owner's state before throwing, so aliveInHandler is set in the throwing
        // cases too. It starts false, so a handler that did not run also fails the check.
        const auto check = [&] {
            aliveInHandler = !watched.expired();
            if (c.handlerThrows) throw std::runtime_error("handler failed");
        };
        listener->onAdCloseCallback += Callback<>(check);
        listener->onAdFailedCallback +=
            Callback<VivoAdErrorObjectAgent>([&](const VivoAdErrorObjectAgent&) { check(); });
        for (const char* other : {"onAdReady", "onAdShow", "onAdClick", "onRewardVerify"})
            listener->JavaObject().Call(other);
        EXPECT_FALSE(watched.expired()) << "released by an event that does not end the load";
        // Compared as a string, since == on two const char* would compare addresses. onAdFailed
        // takes an error argument, given as null here, and onAdClose takes none.
        const JArgs args = std::string(c.ending) == "onAdFailed" ? JArgs{JObjectRef()} : JArgs{};
        if (c.handlerThrows) {
            EXPECT_ANY_THROW(listener->JavaObject().Call(c.ending, args));
        } else {
            listener->JavaObject().Call(c.ending, args);
        }
        EXPECT_TRUE(aliveInHandler) << "released before the handlers ran";
        EXPECT_TRUE(watched.expired());
    }
}

TEST_F(AdListenersTest, ReleaseLoadOrTheListenersEndLetGoOfTheOwner) {
    auto owner = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = owner;
    const auto holds = std::make_shared<LoadHolds>();
    auto listener = std::make_shared<UnifiedVivoBannerAdListener>();
    listener->HoldLoad(holds, owner);
    listener->ReleaseLoad();
    // A count of one leaves just the local owner: ReleaseLoad has dropped the hold without waiting
    // for an event.
    EXPECT_EQ(watched.use_count(), 1);
    // The same listener can hold again after a release. Once the local pointer is reset, this hold
    // alone keeps the owner alive.
    listener->HoldLoad(holds, owner);
    owner.reset();
    EXPECT_FALSE(watched.expired());
    // holds is still alive here, so it is the end of the listener that frees the owner.
    listener.reset();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace store::testing

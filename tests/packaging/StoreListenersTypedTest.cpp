// The store's listeners are served by their generated classes with typed natives, not by the
// reflection proxy. The shrunk-jar test runs this program on the shrunk and obfuscated jars
// too: there it fails unless the generated listener jar and its keep rules survived, since a
// missing class falls back to the proxy without a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/javabridge/AdListeners.h"
#include "storelayer/javabridge/SdkCallbacks.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

// A listener with one handler that notes what it heard, and a Java call of one of its methods.
struct Case {
    std::string name;
    std::function<std::shared_ptr<JInterfaceProxy>(std::vector<std::string>& heard)> make;
    std::function<void(const JObjectRef& listener)> fire;
    std::string expected;  // what the handler notes for that call
};

template <class L, class... A>
void Note(Event<L, A...>& event, std::vector<std::string>& heard, std::string text) {
    event += Callback<A...>([&heard, text](const A&...) { heard.push_back(text); });
}

// The ad listeners' onAdClick, which takes the ad's view on the native express listener only.
template <class L>
Case AdCase(std::string name) {
    return {std::move(name),
            [](std::vector<std::string>& heard) {
                auto listener = std::make_shared<L>();
                Note(listener->onAdClickCallback, heard, "onAdClick");
                return listener;
            },
            [](const JObjectRef& listener) {
                if constexpr (std::is_same_v<L, UnifiedVivoNativeExpressAdListener>) {
                    listener.Call("onAdClick", {JObjectRef()});
                } else {
                    listener.Call("onAdClick");
                }
            },
            "onAdClick"};
}

// A callback's event without arguments, fired by its Java method `method`.
template <class C>
Case NoArgumentCase(std::string name, Event<C> C::*event, std::string method) {
    return {std::move(name),
            [event, method](std::vector<std::string>& heard) {
                auto callback = std::make_shared<C>();
                Note((*callback).*event, heard, method);
                return callback;
            },
            [method](const JObjectRef& callback) { callback.Call(method); }, method};
}

std::vector<Case> StoreCases() {
    std::vector<Case> cases = {
        AdCase<UnifiedVivoBannerAdListener>("banner"),
        AdCase<UnifiedVivoInterstitialAdListener>("interstitial"),
        AdCase<UnifiedVivoNativeExpressAdListener>("native express"),
        AdCase<UnifiedVivoRewardVideoAdListener>("reward video"),
        AdCase<UnifiedVivoSplashAdListener>("splash"),
    };
    cases.push_back(
        NoArgumentCase("sdk init", &SdkInitCallback::onInitFinishedCallback, "onInitFinished"));
    cases.push_back(NoArgumentCase("ad init", &VInitCallback::suceessCallback, "suceess"));
    // The callbacks with arguments cover the natives of other shapes (long, objects).
    cases.push_back({"account",
                     [](std::vector<std::string>& heard) {
                         auto callback = std::make_shared<VivoAccountCallback>();
                         callback->onVivoAccountLoginCallback +=
                             Callback<std::string, std::string, std::string>(
                                 [&heard](const std::string& user, const std::string& uid,
                                          const std::string& token) {
                                     heard.push_back(user + "/" + uid + "/" + token);
                                 });
                         return callback;
                     },
                     [](const JObjectRef& callback) {
                         callback.Call("onVivoAccountLogin", {"玩家", "uid-7", "token"});
                     },
                     "玩家/uid-7/token"});
    cases.push_back(
        NoArgumentCase("exit", &VivoExitCallback::onExitConfirmCallback, "onExitConfirm"));
    cases.push_back({"real name",
                     [](std::vector<std::string>& heard) {
                         auto callback = std::make_shared<VivoRealNameInfoCallback>();
                         callback->onGetRealNameInfoSuccCallback +=
                             Callback<std::string, std::string>(
                                 [&heard](const std::string& flag, const std::string& age) {
                                     heard.push_back(flag + " " + age);
                                 });
                         return callback;
                     },
                     [](const JObjectRef& callback) {
                         callback.Call("onGetRealNameInfoSucc", {true, std::int32_t{19}});
                     },
                     "True 19"});
    return cases;
}

// The generated class of an interface: "Typed" and its simple name, in the bridge's package.
std::string TypedClassOf(const std::string& interfaceName) {
    return "com.storelayer.bridge.Typed" + interfaceName.substr(interfaceName.rfind('.') + 1);
}

using StoreListenersTypedTest = JvmTest;

TEST_F(StoreListenersTypedTest, EveryStoreListenerIsServedByItsGeneratedClass) {
    for (const Case& c : StoreCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        const std::shared_ptr<JInterfaceProxy> listener = c.make(heard);
        const JObjectRef object = listener->JavaObject();
        EXPECT_EQ(object.ClassName(), TypedClassOf(listener->InterfaceName()))
            << "served through the proxy: the generated class of " << listener->InterfaceName()
            << " is not on the class path or was stripped";
        c.fire(object);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
    }
}

}  // namespace
}  // namespace store

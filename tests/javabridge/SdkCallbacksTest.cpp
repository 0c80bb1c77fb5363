/*
 * Checks that calls made on the Java side of the callback proxies reach the C++ handlers
 * subscribed to their events, with arguments converted on the way. Each test makes a proxy, adds
 * handlers that record what they hear, triggers a call and compares the record. The earlier tests
 * call the proxy's Java object directly, so a handler has run by the time Call returns. The later
 * ones, and the test that subscribes during a dispatch, script answers in the simulator, pass the
 * proxy to an initializer method and then move the simulated time forward before looking at the
 * record.
 */
#include "storelayer/javabridge/SdkCallbacks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreSimFixture.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {
namespace {

using Strings = std::vector<std::string>;
using SdkCallbacksTest = StoreSimTest;

// --- conversions, with Java calling the interface object directly ----------------------------

struct RealNameCase {
    bool isRealName;
    std::int32_t age;
    // The flag is expected as capitalised text, True or False, not the lower-case form Java itself
    // prints.
    const char* flagText;
    const char* ageText;
};

// Both Java arguments, a boolean and an int, arrive as strings. The handler joins them with a bar,
// so true with -7 must give True|-7; zero, a negative and the largest 32-bit value show that the
// age is passed on without a range check.
TEST_F(SdkCallbacksTest, RealNameSuccessArrivesAsTexts) {
    const RealNameCase cases[] = {
        {true, 18, "True", "18"},
        {false, 0, "False", "0"},
        {true, -7, "True", "-7"},
        {false, 2147483647, "False", "2147483647"},
    };
    for (const auto& c : cases) {
        // A new proxy and log for each case keep the entries of one case out of the next
        // comparison.
        auto proxy = std::make_shared<VivoRealNameInfoCallback>();
        HeardLog heard;
        proxy->onGetRealNameInfoSuccCallback += Callback<std::string, std::string>(
            [&heard](const std::string& flag, const std::string& age) {
                heard.Add(flag + "|" + age);
            });
        proxy->JavaObject().Call("onGetRealNameInfoSucc", {c.isRealName, c.age});
        EXPECT_EQ(heard.Entries(), Strings{std::string(c.flagText) + "|" + c.ageText})
            << c.isRealName << ", " << c.age;
    }
}

TEST_F(SdkCallbacksTest, LogoutCodeArrivesUnchanged) {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int, so negating it would not give an int literal.
    for (const std::int32_t code : {-1, 0, 1, -2147483647 - 1}) {
        auto proxy = std::make_shared<VivoAccountCallback>();
        std::vector<int> heard;
        proxy->onVivoAccountLogoutCallback +=
            Callback<int>([&heard](int c) { heard.push_back(c); });
        proxy->JavaObject().Call("onVivoAccountLogout", {code});
        EXPECT_EQ(heard, std::vector<int>{code});
    }
}

// A null user or token becomes an empty string while the text between them keeps its place, so the
// second call is recorded as |10002| with both bars present.
TEST_F(SdkCallbacksTest, LoginTextsArriveInOrderAndANullTextAsEmpty) {
    auto proxy = std::make_shared<VivoAccountCallback>();
    HeardLog heard;
    proxy->onVivoAccountLoginCallback += Callback<std::string, std::string, std::string>(
        [&heard](const std::string& user, const std::string& uid, const std::string& token) {
            heard.Add(user + "|" + uid + "|" + token);
        });
    proxy->JavaObject().Call("onVivoAccountLogin", {"玩家一", "10001", "tok"});
    proxy->JavaObject().Call("onVivoAccountLogin", {JObjectRef(), "10002", JObjectRef()});
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, and
    // EXPECT_EQ would otherwise see three arguments.
    EXPECT_EQ(heard.Entries(), (Strings{"玩家一|10001|tok", "|10002|"}));
}

// Every parameterless method of the family reaches the event named after it, and only that.
TEST_F(SdkCallbacksTest, ParameterlessMethodsReachTheirOwnEvent) {
    HeardLog heard;
    // The label is captured by value because the parameter is gone when the handler runs; the log
    // is captured by reference and so has to outlive the calls below.
    auto note = [&heard](std::string what) {
        return Callback<>([&heard, what] { heard.Add(what); });
    };

    auto init = std::make_shared<SdkInitCallback>();
    init->onInitFinishedCallback += note("onInitFinished");
    auto adInit = std::make_shared<VInitCallback>();
    adInit->suceessCallback += note("suceess");
    auto account = std::make_shared<VivoAccountCallback>();
    account->onVivoAccountLoginCancelCallback += note("onVivoAccountLoginCancel");
    auto exit = std::make_shared<VivoExitCallback>();
    exit->onExitCancelCallback += note("onExitCancel");
    exit->onExitConfirmCallback += note("onExitConfirm");
    auto realName = std::make_shared<VivoRealNameInfoCallback>();
    realName->onGetRealNameInfoFailedCallback += note("onGetRealNameInfoFailed");

    init->JavaObject().Call("onInitFinished");
    adInit->JavaObject().Call("suceess");
    account->JavaObject().Call("onVivoAccountLoginCancel");
    // Confirm is called before cancel, the reverse of the subscription order, so the expected list
    // follows the calls and swapped events would show up as swapped entries.
    exit->JavaObject().Call("onExitConfirm");
    exit->JavaObject().Call("onExitCancel");
    realName->JavaObject().Call("onGetRealNameInfoFailed");

    EXPECT_EQ(heard.Entries(),
              (Strings{"onInitFinished", "suceess", "onVivoAccountLoginCancel", "onExitConfirm",
                       "onExitCancel", "onGetRealNameInfoFailed"}));
}

// An event with no handler has to be harmless, because a caller may subscribe to only some of
// them. The failure call is tried with a real error and with null, as the conversion of its
// argument must not throw either.
TEST_F(SdkCallbacksTest, UnsubscribedProxiesAcceptEveryCall) {
    auto init = std::make_shared<SdkInitCallback>();
    auto adInit = std::make_shared<VInitCallback>();
    auto account = std::make_shared<VivoAccountCallback>();
    auto exit = std::make_shared<VivoExitCallback>();
    auto realName = std::make_shared<VivoRealNameInfoCallback>();
    EXPECT_NO_THROW({
        init->JavaObject().Call("onInitFinished");
        adInit->JavaObject().Call("suceess");
        adInit->JavaObject().Call("failed", {VivoAdErrorObjectAgent::Builder(3, "x")});
        adInit->JavaObject().Call("failed", {JObjectRef()});
        account->JavaObject().Call("onVivoAccountLogin", {"a", "b", "c"});
        account->JavaObject().Call("onVivoAccountLogout", {std::int32_t{2}});
        account->JavaObject().Call("onVivoAccountLoginCancel");
        exit->JavaObject().Call("onExitCancel");
        exit->JavaObject().Call("onExitConfirm");
        realName->JavaObject().Call("onGetRealNameInfoSucc", {true, std::int32_t{18}});
        realName->JavaObject().Call("onGetRealNameInfoFailed");
    });
}

// Subscriptions are counted, not merged: two additions give two runs for one call. One removal
// takes away a single entry, so the next call adds one run and the total is 3, not 2 or 4.
TEST_F(SdkCallbacksTest, HandlerSubscribedTwiceRunsTwiceUntilUnsubscribedOnce) {
    auto proxy = std::make_shared<VivoExitCallback>();
    int runs = 0;
    // The same Callback object is kept for adding and removing, so that the removal has an equal
    // handler to find.
    const Callback<> handler([&runs] { ++runs; });
    proxy->onExitConfirmCallback += handler;
    proxy->onExitConfirmCallback += handler;
    proxy->JavaObject().Call("onExitConfirm");
    EXPECT_EQ(runs, 2);

    proxy->onExitConfirmCallback -= handler;
    proxy->JavaObject().Call("onExitConfirm");
    EXPECT_EQ(runs, 3);
}

// The dispatcher reads its event once: a change made by a handler counts from the next call.
TEST_F(SdkCallbacksTest, SubscriptionDuringADispatchCountsFromTheNextCall) {
    auto proxy = std::make_shared<VivoAccountCallback>();
    HeardLog heard;
    const Callback<> late([&heard] { heard.Add("late"); });
    // The handler is stored inside the proxy's own event, so it captures a plain pointer; a shared
    // pointer there would make the proxy own itself and never be freed. The plain pointer is valid
    // here because the test holds the proxy to its end.
    const Callback<> first([&heard, proxy = proxy.get(), late] {
        heard.Add("first");
        proxy->onVivoAccountLoginCancelCallback += late;
    });
    proxy->onVivoAccountLoginCancelCallback += first;
    Sim::AnswerLoginCancel(0);
    // Two requests share the proxy, giving two dispatches. The first runs only first, which adds
    // late; the second runs first and late, while the further late added during it is not heard.
    // That makes first, first, late.
    Initializer().CallStatic("InitBaseSDK", {activity_, proxy});
    Initializer().CallStatic("InitBaseSDK", {activity_, proxy});
    Sim::AdvanceTo(0);
    EXPECT_EQ(heard.Entries(), (Strings{"first", "first", "late"}));
}

// Handlers run in the order they were added, and an exception ends the dispatch: the third is
// never reached. The C++ exception does not vanish at the language border but comes back to the
// calling side as a JavaException.
TEST_F(SdkCallbacksTest, FailingHandlerStopsTheRestAndReachesJava) {
    auto proxy = std::make_shared<VivoExitCallback>();
    Strings heard;
    proxy->onExitCancelCallback += Callback<>([&heard] { heard.push_back("first"); });
    proxy->onExitCancelCallback += Callback<>([] { throw std::runtime_error("handler broke"); });
    proxy->onExitCancelCallback += Callback<>([&heard] { heard.push_back("third"); });
    EXPECT_THROW(proxy->JavaObject().Call("onExitCancel"), JavaException);
    EXPECT_EQ(heard, Strings{"first"});
}

// --- the ad SDK start-up failure and its error wrapper -----------------------------------------

TEST_F(SdkCallbacksTest, AdInitFailureHandsOverAWrapperOfTheJavaError) {
    auto proxy = std::make_shared<VInitCallback>();
    std::vector<VivoAdErrorObjectAgent> heard;
    proxy->failedCallback += Callback<VivoAdErrorObjectAgent>(
        [&heard](const VivoAdErrorObjectAgent& error) { heard.push_back(error); });
    const JObjectRef javaError = VivoAdErrorObjectAgent::Builder(-40001, "媒体ID无效");
    proxy->JavaObject().Call("failed", {javaError});

    ASSERT_EQ(heard.size(), 1u);
    // Identity is compared, not content: the wrapper must refer to the very Java object that was
    // passed, not to a copy with equal code and message.
    EXPECT_TRUE(heard[0].javaObject.IsSameObject(javaError));
    EXPECT_EQ(heard[0].getCode(), -40001);
    EXPECT_EQ(heard[0].getMsg(), "媒体ID无效");
    EXPECT_EQ(heard[0].toString(), "VivoAdError{code=-40001, msg='媒体ID无效'}");
}

// The handler still runs once when Java passes null. It gets a wrapper around no object, whose
// getters answer with 0 and no message instead of throwing.
TEST_F(SdkCallbacksTest, AdInitFailureWithNullErrorGivesAnEmptyWrapper) {
    auto proxy = std::make_shared<VInitCallback>();
    std::vector<VivoAdErrorObjectAgent> heard;
    proxy->failedCallback += Callback<VivoAdErrorObjectAgent>(
        [&heard](const VivoAdErrorObjectAgent& error) { heard.push_back(error); });
    proxy->JavaObject().Call("failed", {JObjectRef()});

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].javaObject.IsNone());
    EXPECT_EQ(heard[0].getCode(), 0);
    EXPECT_EQ(heard[0].getMsg(), std::nullopt);
    EXPECT_EQ(heard[0].toString(), "VivoAdError{code=0, msg=''}");
}

// Here the Java error exists and only its message is null. getMsg keeps that apart from an empty
// text by returning nullopt, whereas toString shows nothing between the quotes in both cases.
TEST_F(SdkCallbacksTest, WrapperOfANullMessageWritesNothingBetweenTheQuotes) {
    const VivoAdErrorObjectAgent error(JObjectRef::New("com.vivo.mobilead.unified.base.VivoAdError",
                                                       {std::int32_t{7}, JObjectRef()}));
    EXPECT_EQ(error.getCode(), 7);
    EXPECT_EQ(error.getMsg(), std::nullopt);
    EXPECT_EQ(error.toString(), "VivoAdError{code=7, msg=''}");
}

TEST_F(SdkCallbacksTest, BuilderMakesAJavaErrorOfTheAdErrorClass) {
    const JObjectRef built = VivoAdErrorObjectAgent::Builder(402, "no fill");
    EXPECT_EQ(built.ClassName(), "com.vivo.mobilead.unified.base.VivoAdError");
    EXPECT_EQ(built.Call<std::int32_t>("getCode"), 402);
    // The result is asked for as an optional because a Java string may be null.
    EXPECT_EQ(built.Call<std::optional<std::string>>("getMsg"), "no fill");
}

// --- through the simulated SDK: its own thread, scripted answers --------------------------------

TEST_F(SdkCallbacksTest, SdkAnswersArriveOnTheSdkThread) {
    HeardLog heard;
    auto account = std::make_shared<VivoAccountCallback>();
    account->onVivoAccountLoginCallback += Callback<std::string, std::string, std::string>(
        [&heard](const std::string& user, const std::string& uid, const std::string& token) {
            // The thread name is read inside the handler, so it names the thread that delivers the
            // answer, not the one that runs the test.
            heard.Add("login " + user + " " + uid + " " + token + " on " + JavaThreadName());
        });
    auto realName = std::make_shared<VivoRealNameInfoCallback>();
    realName->onGetRealNameInfoSuccCallback += Callback<std::string, std::string>(
        [&heard](const std::string& flag, const std::string& age) {
            heard.Add("real name " + flag + " " + age + " on " + JavaThreadName());
        });
    auto adInit = std::make_shared<VInitCallback>();
    adInit->failedCallback +=
        Callback<VivoAdErrorObjectAgent>([&heard](const VivoAdErrorObjectAgent& error) {
            heard.Add("ad init " + error.toString() + " on " + JavaThreadName());
        });
    // The last argument is the delay. Requests go out as login, real name, ad init, but with
    // delays of 30, 10 and 20 the answers are expected as real name, ad init, login, which shows
    // that time decides the order.
    Sim::AnswerLogin("vivo_7", "uid-7", "token-7", 30);
    Sim::AnswerRealName(false, 12, 10);
    Sim::AnswerAdInitFailure(20001, "bad media id", 20);

    Initializer().CallStatic("InitBaseSDK", {activity_, account});
    Initializer().CallStatic("RealNameInfo", {activity_, realName});
    Initializer().CallStatic("InitADSDK",
                             {activity_, "0123456789abcdef0123456789abcdef", false, adInit});
    // 30 is the longest of the three delays, so every answer is due by then.
    Sim::AdvanceTo(30);

    EXPECT_EQ(heard.Entries(), (Strings{"real name False 12 on vivo-sdk",
                                        "ad init VivoAdError{code=20001, msg='bad media id'} on "
                                        "vivo-sdk",
                                        "login vivo_7 uid-7 token-7 on vivo-sdk"}));
    ExpectNoListenerFailures();
}

TEST_F(SdkCallbacksTest, ExitAnswersReachConfirmOrCancelOrNothing) {
    HeardLog heard;
    // The local proxy pointer ends when ask returns, so an answer delivered later depends on the
    // Java side keeping the proxy it was given.
    auto ask = [&] {
        auto proxy = std::make_shared<VivoExitCallback>();
        proxy->onExitConfirmCallback += Callback<>([&heard] { heard.Add("confirm"); });
        proxy->onExitCancelCallback += Callback<>([&heard] { heard.Add("cancel"); });
        Initializer().CallStatic("ExitGame", {activity_, proxy});
    };
    Sim::AnswerExitCancel(0);
    Sim::AnswerExitNone();
    Sim::AnswerExitConfirm(0);
    // Four requests meet three scripted answers: cancel, none, confirm, and then confirm again, as
    // the last answer serves the further request. The silent second one leaves no entry, hence
    // three in the log.
    for (int i = 0; i < 4; ++i) ask();
    Sim::AdvanceTo(0);
    EXPECT_EQ(heard.Entries(), (Strings{"cancel", "confirm", "confirm"}));
}

// Neither proxy has a failure handler; the first answer carries a null error and the second a real
// one.
TEST_F(SdkCallbacksTest, AdInitFailureWithoutHandlerReturnsQuietly) {
    Sim::AnswerAdInitNullFailure(0);
    Sim::AnswerAdInitFailure(5, "five", 0);
    Initializer().CallStatic("InitADSDK",
                             {activity_, "m", true, std::make_shared<VInitCallback>()});
    Initializer().CallStatic("InitADSDK",
                             {activity_, "m", true, std::make_shared<VInitCallback>()});
    Sim::AdvanceTo(0);
    // With no handler there is nothing to record, so the count of deliveries proves that both
    // failures were really sent; without it the test would also pass if no call were made.
    EXPECT_EQ(Sim::Deliveries().size(), 2u);
    ExpectNoListenerFailures();
}

}  // namespace
}  // namespace store::testing

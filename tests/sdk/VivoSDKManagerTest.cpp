/*
 * Drives the manager inside a simulated Android host and store, then judges it by the calls the
 * store recorded, the log lines and the host's own state. A test launches a JSON screen that holds
 * the manager, scripts the store's answer where it needs one, makes the call and lets time pass
 * before it reads the results. That order matters: the manager posts its work to the UI thread and
 * the store answers later still, so checks made too early would see nothing. Two tests block the
 * UI thread on purpose, to change state between the posting of an action and its run.
 */
#include "storelayer/sdk/VivoSDKManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JRunnable.h"
#include "tests/support/StackTest.h"

namespace store {
namespace {

using desktop::SdkCall;
using desktop::StackOptions;
using desktop::StoreSimulator;

// Compared for equality with the class name of a recorded call, so it has to be the full name with
// its package. A short name would match nothing, and tests that expect no calls would then pass
// for the wrong reason.
constexpr std::string_view kInitializer = "com.my.vivos.sdk.bridge.VivoSDKInitializer";

// The first screen: the manager on a node of its own, with the given field values.
std::string FirstScreen(const std::string& managerFields = "{}") {
    // The fields are pasted in as JSON text, so the argument has to be a complete object:
    // {"loginAndRealName": true} sets one field, {} sets none.
    return R"({"screen": "Launch", "nodes": [{"name": "SDK", "components": [
                {"type": "VivoSDKManager", "fields": )" +
           managerFields + "}]}]}";
}

class VivoSDKManagerTest : public testing::StackTest {
  protected:
    void Launch(const std::string& managerFields = "{}", StackOptions options = {}) {
        OpenStack(FirstScreen(managerFields), std::move(options));
    }

    // The VivoSDKInitializer calls the simulated store received, in order.
    static std::vector<SdkCall> InitializerCalls() {
        std::vector<SdkCall> calls;
        // Calls to the bridge's other classes are dropped, so work on ad units cannot disturb the
        // exact lists that the tests compare.
        for (auto& call : StoreSimulator::Calls())
            if (call.className == kInitializer) calls.push_back(call);
        return calls;
    }
    static std::vector<std::string> Methods(const std::vector<SdkCall>& calls) {
        std::vector<std::string> methods;
        for (const auto& call : calls) methods.push_back(call.method);
        return methods;
    }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : stack_->Log().Lines()) texts.push_back(line.text);
        return texts;
    }
    // Lines gives an unsigned count; the cast lets tests compare it with plain int literals
    // without mixing signedness.
    int CountLines(std::string_view text) const { return static_cast<int>(Lines(text)); }
    // Matches any part of a line, whatever its level, which suits checks that a text appears
    // nowhere in the log.
    bool AnyLineContains(std::string_view part) const {
        auto texts = LogTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

// Uses no fixture, so no stack is opened. The null check comes first and is fatal, because
// Instance can be expected to throw only while no manager is alive.
TEST(VivoSDKManagerInstance, BeforeAnyManagerIsACatchableError) {
    ASSERT_EQ(VivoSDKManager::TryInstance(), nullptr);
    EXPECT_THROW(VivoSDKManager::Instance(), std::logic_error);
}

// The exit requests at the end double as a check on the removed manager: two key presses must give
// exactly two calls and two log lines, which a second manager still reacting to the key would
// exceed.
TEST_F(VivoSDKManagerTest, TakesTheActivityAndSurvivesScreenChanges) {
    Launch();
    VivoSDKManager* first = &Manager();
    EXPECT_TRUE(first->CurrentActivity.IsSameObject(stack_->Activity()));
    EXPECT_EQ(first->FETCH_TIME_OUT, 3000);
    EXPECT_TRUE(first->isFirstOpenPrivacy);

    // A later screen that carries its own manager: that one goes, the first stays.
    stack_->Runtime().ChangeScreenText(R"({"screen": "Menu", "nodes": [{"name": "SDK2",
        "components": [{"type": "VivoSDKManager"}]}]})");
    stack_->Step();
    stack_->Step();
    // Compares addresses: it has to be the very same object, since the ad units and the timers
    // live in it.
    EXPECT_EQ(&Manager(), first);
    EXPECT_EQ(stack_->Runtime().FindNode("SDK2"), nullptr);
    EXPECT_NE(stack_->Runtime().FindNode("SDK"), nullptr);

    StoreSimulator::AnswerExitNone();
    stack_->Host().PressBackKey();
    stack_->Step();
    stack_->Step();  // a frame without the key
    stack_->Host().PressBackKey();
    stack_->Step();
    stack_->AwaitUiIdle();
    EXPECT_EQ(Methods(InitializerCalls()), (std::vector<std::string>{"ExitGame", "ExitGame"}));
    EXPECT_EQ(CountLines("弹出，退出引导"), 2);
}

// No frame without the key separates the presses here, so a manager that waited for the key to be
// released would ask only once.
TEST_F(VivoSDKManagerTest, BackKeyOnTwoConsecutiveFramesAsksTwice) {
    Launch();
    // The cancel comes 100 ms after a request and Run(1.0) passes a full second, so both answers
    // are delivered before the events are counted.
    StoreSimulator::AnswerExitCancel(100);
    stack_->Host().PressBackKey();
    stack_->Step();
    stack_->Host().PressBackKey();
    stack_->Step();
    Run(1.0);
    EXPECT_EQ(Methods(InitializerCalls()), (std::vector<std::string>{"ExitGame", "ExitGame"}));
    EXPECT_EQ(CountLines("弹出，退出引导"), 2);
    // Each request had its own listener: both were told the dialog was cancelled.
    int cancels = 0;
    // Adds a bool, so a cancel event counts 1 and any other event 0.
    for (const auto& event : StoreSimulator::Deliveries())
        cancels += event.method == "onExitCancel";
    EXPECT_EQ(cancels, 2);
}

// The posted actions read the manager's fields when they run, not when they were posted.
TEST_F(VivoSDKManagerTest, ActionsReadTheDebugFlagWhenTheyRun) {
    Launch();
    std::promise<void> release;
    // share() makes the future copyable, so the runnable can hold it by value. If the test leaves
    // early, destroying the promise also ends the wait, and the UI thread is not stuck for good.
    auto gate = release.get_future().share();
    // Occupies the UI thread: what InitSDK posts next queues behind this runnable, which leaves
    // time to change the flag before the actions run.
    stack_->Activity().Call<void>("runOnUiThread", {JRunnable::Make([gate] { gate.wait(); })});
    Manager().InitSDK();
    Manager().isDebugMode = true;
    release.set_value();
    stack_->AwaitUiIdle();
    const auto calls = InitializerCalls();
    ASSERT_EQ(Methods(calls), (std::vector<std::string>{"InitBaseSDK_NoLogin", "InitADSDK"}));
    EXPECT_EQ(calls[1].args[2], "true");
}

TEST_F(VivoSDKManagerTest, FrameStepGrowsBothTimers) {
    Launch();
    // Frames run during the launch may already have added to the timers, so both start again from
    // zero; 0.25 + 0.5 then gives 0.75 in each.
    Manager().intervalTime = 0;
    Manager().bannerTime = 0;
    stack_->Step(0.25);
    stack_->Step(0.5);
    EXPECT_FLOAT_EQ(Manager().intervalTime, 0.75f);
    EXPECT_FLOAT_EQ(Manager().bannerTime, 0.75f);
}

TEST_F(VivoSDKManagerTest, LoginModeOffStartsWithoutLoginAndAsksNoRealName) {
    Launch();
    Manager().InitSDK();
    Run(2.0);
    const auto calls = InitializerCalls();
    ASSERT_EQ(Methods(calls), (std::vector<std::string>{"InitBaseSDK_NoLogin", "InitADSDK"}));
    // The activity is the sole argument: no listener is passed, so no login event can come back
    // and lead to a real-name query.
    EXPECT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].argTypes, std::vector<std::string>{"android.app.Activity"});
    // InitSDK was called from the test's own thread; the recorded name shows that the store call
    // was posted to the UI thread.
    EXPECT_EQ(calls[0].thread, "android-ui");
    EXPECT_EQ(CountLines("AD SDK is initialized"), 1);
}

TEST_F(VivoSDKManagerTest, LoginIsLoggedWithoutTheTokenAndLeadsToARealNameQuery) {
    Launch(R"({"loginAndRealName": true})");
    StoreSimulator::AnswerLogin("u", "42", "secret-token-77", 100);
    StoreSimulator::AnswerRealName(true, 18, 100);
    Manager().InitSDK();
    Run(2.0);
    EXPECT_EQ(CountLines("VivoAccountLoginCallback: userName=u, uid=42"), 1);
    // The scripted login carries a token beside the name and the id; it must not reach a log line
    // at any level.
    EXPECT_FALSE(AnyLineContains("secret-token-77"));
    // RealNameInfo comes last because it waits for the login answer, while InitSDK posts both
    // start-ups at once.
    EXPECT_EQ(Methods(InitializerCalls()),
              (std::vector<std::string>{"InitBaseSDK", "InitADSDK", "RealNameInfo"}));
    EXPECT_EQ(CountLines("实名信息获取成功: True, 18"), 1);
}

TEST_F(VivoSDKManagerTest, AccountAndRealNameOutcomesAreLogged) {
    struct Case {
        const char* name;
        void (*script)();
        const char* line;
    };
    // Lambdas without captures convert to plain function pointers, so the table can hold the
    // scripting step as data.
    const Case cases[] = {
        {"logout", [] { StoreSimulator::AnswerLogout(-1, 50); }, "VivoAccountLogoutCallback: -1"},
        {"cancel", [] { StoreSimulator::AnswerLoginCancel(50); }, "VivoAccountLoginCancelCallback"},
    };
    // One launch serves both cases, so log lines and calls build up. The count of 1 still holds
    // because each expected text belongs to one case.
    Launch(R"({"loginAndRealName": true})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        Manager().InitSDK();
        Run(1.0);
        EXPECT_EQ(CountLines(c.line), 1);
    }
    // Neither outcome queries the real name.
    for (const auto& call : InitializerCalls()) EXPECT_NE(call.method, "RealNameInfo");

    // Neither case above leads to a query, so the failure is reached by calling RealNameInfo
    // directly.
    StoreSimulator::AnswerRealNameFailed(50);
    Manager().RealNameInfo();
    Run(1.0);
    EXPECT_EQ(CountLines("实名信息获取失败"), 1);
}

TEST_F(VivoSDKManagerTest, AdSdkFailureIsLoggedWithTheErrorText) {
    Launch(R"({"isDebugMode": true})");
    StoreSimulator::AnswerAdInitFailure(402, "no network", 100);
    Manager().InitSDK();
    Run(1.0);
    EXPECT_EQ(CountLines("AD SDK is initialized failed,VivoAdError{code=402, msg='no network'}"),
              1);
    const auto calls = InitializerCalls();
    // Fatal checks come first: the indexes below would run past the end if a call or an argument
    // were absent.
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[1].method, "InitADSDK");
    ASSERT_EQ(calls[1].args.size(), 4u);
    EXPECT_EQ(calls[1].args[2], "true");
    // Arguments are recorded as text, so "true" alone could also be a string; the recorded type
    // settles that a boolean was passed.
    EXPECT_EQ(calls[1].argTypes[2], "boolean");
    EXPECT_EQ(calls[1].args[1], "0123456789abcdef0123456789abcdef");
}

// A repeated InitSDK is not ignored. The UI thread runs actions in the order they were posted, so
// the two pairs follow each other without mixing.
TEST_F(VivoSDKManagerTest, InitSdkTwicePostsBothStartUpsTwiceInOrder) {
    Launch();
    Manager().InitSDK();
    Manager().InitSDK();
    stack_->Step();
    stack_->AwaitUiIdle();
    const auto calls = InitializerCalls();
    EXPECT_EQ(Methods(calls), (std::vector<std::string>{"InitBaseSDK_NoLogin", "InitADSDK",
                                                        "InitBaseSDK_NoLogin", "InitADSDK"}));
    for (const auto& call : calls) EXPECT_EQ(call.thread, "android-ui");
}

TEST_F(VivoSDKManagerTest, ExitConfirmedQuitsAndCancelledChangesNothing) {
    Launch();
    StoreSimulator::AnswerExitCancel(200);
    Manager().ExitGame();
    Run(1.0);
    EXPECT_FALSE(stack_->Host().QuitRequested());
    // A frame that still runs shows that the cancel left the host alive. This half has to come
    // first, because the confirmed exit ends the host.
    EXPECT_TRUE(stack_->Step());

    StoreSimulator::AnswerExitConfirm(200);
    Manager().ExitGame();
    Run(1.0);
    EXPECT_TRUE(stack_->Host().QuitRequested());
    EXPECT_TRUE(stack_->Host().HasQuit());
}

TEST_F(VivoSDKManagerTest, WithoutAnActivityEveryCallLogsItsPrefixAndPostsNothing) {
    StackOptions options;
    options.startActivity = false;
    Launch("{}", options);
    EXPECT_TRUE(Manager().CurrentActivity.IsNone());
    EXPECT_TRUE(AnyLineContains("获取Activity失败: "));

    struct Case {
        void (VivoSDKManager::*call)();
        std::string_view prefix;
    };
    const Case cases[] = {
        {&VivoSDKManager::JumpGameCenter, "跳转 跳转游戏中心: "},
        {&VivoSDKManager::InitSDK, "初始化基础SDK失败: "},
        {&VivoSDKManager::ExitGame, "弹出退出引导-异常: "},
        {&VivoSDKManager::RealNameInfo, "调用防沉迷: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefix));
        // The number of lines so far is also the index of the first new one, so lines[before] is
        // what this call logged first.
        const auto before = stack_->Log().Lines().size();
        (Manager().*c.call)();
        const auto lines = stack_->Log().Lines();
        ASSERT_GT(lines.size(), before);
        // rfind from position 0 can match only at the start, so a result of 0 means that the line
        // begins with the prefix.
        EXPECT_EQ(lines[before].text.rfind(c.prefix, 0), 0u) << lines[before].text;
        EXPECT_GT(lines[before].text.size(), c.prefix.size());  // the error's message follows
        if (c.call == &VivoSDKManager::InitSDK) {
            // Both start-ups fail on the absent activity; the units are still created.
            ASSERT_EQ(lines.size(), before + 3);
            EXPECT_EQ(lines[before + 1].text.rfind("初始化广告SDK失败: ", 0), 0u);
            EXPECT_EQ(lines[before + 2].text, "AD SDK Bridge 创建完毕");
        } else {
            EXPECT_EQ(lines.size(), before + 1);
        }
    }
    // The failure prefix of ExitGame has no comma after 弹出, so its error line does not match this
    // text, which belongs to a request that went out.
    EXPECT_FALSE(AnyLineContains("弹出，退出引导"));
    // Gives a wrongly posted action time to reach the store before the list is checked for being
    // empty.
    Run(1.0);
    EXPECT_TRUE(InitializerCalls().empty());
}

// A failure inside a posted action must not escape on the UI thread (on Android that ends the
// app): the action logs it with its call's prefix.
TEST_F(VivoSDKManagerTest, AFailingPostedActionIsLoggedOnTheUiThread) {
    Launch();
    std::promise<void> release;
    auto gate = release.get_future().share();
    stack_->Activity().Call<void>("runOnUiThread", {JRunnable::Make([gate] { gate.wait(); })});
    // Called while the platform still counts as mobile: after the switch below it would return
    // without posting, and the failure inside the action would not be reached.
    Manager().JumpGameCenter();
    // By the time the action runs, the initializer is out of reach.
    stack_->Host().Application().SetMobilePlatform(false);
    release.set_value();
    stack_->AwaitUiIdle();
    std::vector<desktop::LogLine> errors;
    for (const auto& line : stack_->Log().Lines())
        if (line.level == LogLevel::Error) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    const std::string_view prefix = "跳转 跳转游戏中心: ";
    EXPECT_EQ(errors[0].text.rfind(prefix, 0), 0u) << errors[0].text;
    EXPECT_GT(errors[0].text.size(), prefix.size());
    // The thread tells this apart from a failure while posting, which has the same prefix but is
    // logged by the calling thread.
    EXPECT_EQ(errors[0].thread, "android-ui");
    EXPECT_TRUE(InitializerCalls().empty());
}

TEST_F(VivoSDKManagerTest, OffAMobilePlatformNothingIsLoggedOrPosted) {
    StackOptions options;
    options.host.mobilePlatform = false;
    Launch("{}", options);
    // Counted after the launch, so that any growth comes from the three calls alone.
    const auto before = stack_->Log().Lines().size();
    Manager().ExitGame();
    Manager().RealNameInfo();
    Manager().JumpGameCenter();
    Run(1.0);
    EXPECT_EQ(stack_->Log().Lines().size(), before);

    // InitSDK still creates the ad units there, and only that is logged.
    Manager().InitSDK();
    Run(1.0);
    const auto lines = stack_->Log().Texts();
    // One line, against three without an activity: off a mobile platform both start-ups are
    // skipped without an error, and only the creation of the units is logged.
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), "AD SDK Bridge 创建完毕");
    EXPECT_NE(Manager().AD_BannerAD, nullptr);
    EXPECT_TRUE(InitializerCalls().empty());
}

}  // namespace
}  // namespace store

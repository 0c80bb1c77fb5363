// The five ad tests: each press hears the load it starts, once, and shows its ad; the
// throttled tests refuse a press inside the window with one log line.

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/sdk/ConstantValue.h"

namespace store::Script::Test {
namespace {

using desktop::SimAdKind;
using desktop::StoreSimulator;

struct AdTestCase {
    const char* name;
    void (TestAD::*press)();
    SimAdKind kind;
    const char* bridgeClass;
    const char* play;
    std::vector<std::string> lines;  // what one press's load says, in order
    std::string_view postId;         // written to the post id field; empty: left alone
    // Whether every callback field the test uses is empty on the manager's unit.
    std::function<bool(VivoSDKManager&)> fieldsEmpty;
};

// The five fields the interstitial, interstitial video and banner tests use.
template <class Unit>
bool CloseFieldsEmpty(const Unit& u) {
    return u.onAdReadyCallback.IsEmpty() && u.onAdShowCallback.IsEmpty() &&
           u.onAdFailedCallback.IsEmpty() && u.onAdClickCallback.IsEmpty() &&
           u.onAdCloseCallback.IsEmpty();
}

const std::vector<AdTestCase>& Cases() {
    static const std::vector<AdTestCase> cases = {
        {"splash",
         &TestAD::OnClickShowSplashAD,
         SimAdKind::Splash,
         "SplashADBridge",
         "show@0 click@100 skip@200 timeover@300",
         {"展示SplashAD广告成功", "点击SplashAD广告", "SplashAD广告加载超时"},
         ConstantValue::vivo_SplashAD,
         [](VivoSDKManager& m) {
             auto& u = *m.AD_SplashAD;
             return u.onAdReadyCallback.IsEmpty() && u.onAdShowCallback.IsEmpty() &&
                    u.onAdFailedCallback.IsEmpty() && u.onAdClickCallback.IsEmpty() &&
                    u.onAdSkipCallback.IsEmpty() && u.onAdTimeOverCallback.IsEmpty();
         }},
        {"interstitial",
         &TestAD::OnClickIntersitialAD,
         SimAdKind::Interstitial,
         "InterstitialADShowBridge",
         "show@0 click@100 close@200",
         {"准备InterstitialAD广告成功", "展示InterstitialAD广告成功", "点击InterstitialAD广告",
          "关闭InterstitialAD广告"},
         ConstantValue::vivo_InterAD,
         [](VivoSDKManager& m) { return CloseFieldsEmpty(*m.AD_InterstitialAD); }},
        {"interstitial video",
         &TestAD::OnClickShowInterVideoAD,
         SimAdKind::InterstitialVideo,
         "InterstitialVideoADShowBridge",
         "show@0 click@100 close@200",
         {"准备InterstitialVideoAD广告成功", "展示InterstitialVideoAD广告成功",
          "点击InterstitialVideoAD广告", "关闭InterstitialVideoAD广告"},
         ConstantValue::vivo_InterVideoAD,
         [](VivoSDKManager& m) { return CloseFieldsEmpty(*m.AD_InterstitialVideoAD); }},
        {"banner",
         &TestAD::OnClickBannerAD,
         SimAdKind::Banner,
         "BannerADShowBridge",
         "show@0 click@100 close@200",
         {"准备BannerAD广告AdReady", "展示BannerAD广告:AdShow", "点击BannerAD广告AdClick",
          "关闭BannerAD广告：AdClose"},
         ConstantValue::vivo_BannerAD,
         [](VivoSDKManager& m) { return CloseFieldsEmpty(*m.AD_BannerAD); }},
        {"rewarded video",
         &TestAD::OnClickShowRewardedVideoAD,
         SimAdKind::RewardVideo,
         "RewardVideoADShowBridge",
         "show@0 click@100 reward@200 close@300",
         {"准备激励视频广告成功", "展示激励视频广告成功", "激励视频广告验证成功，奖励：",
          "关闭激励视频广告"},
         {},
         [](VivoSDKManager& m) {
             auto& u = *m.AD_RewardVideoAD;
             return u.onAdReadyCallback.IsEmpty() && u.onAdShowCallback.IsEmpty() &&
                    u.onAdFailedCallback.IsEmpty() && u.onAdClickCallback.IsEmpty() &&
                    u.onAdCloseCallback.IsEmpty() && u.onRewardVerifyCallback.IsEmpty();
         }},
    };
    return cases;
}

const AdTestCase& Case(std::string_view name) {
    for (const auto& c : Cases())
        if (c.name == name) return c;
    throw std::out_of_range(std::string(name));
}

// Every press, the first and the third included, hears each event of its own load once and
// asks once to show its ad; nothing is left on the unit.
TEST_F(ConsoleTest, EachPressHearsItsOwnLoadOnceAndShowsItsAd) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        StoreSimulator::AnswerAdFill(c.kind, 500, c.play);
        PostIdField().SetText("typed");
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(press);
            Console().OnClickClearInfo();
            (Console().*c.press)();
            EXPECT_TRUE(c.fieldsEmpty(Manager()));
            EXPECT_EQ(PostIdField().Text(), c.postId.empty() ? "typed" : std::string(c.postId));
            Run(3.5);  // the ad's events, and past the throttle window
            std::vector<std::string> expected{""};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            EXPECT_EQ(Display(), Text(expected));
            EXPECT_EQ(Calls(c.bridgeClass, "LoadAD"), press);
            EXPECT_EQ(Calls(c.bridgeClass, "ShowAD"), press);
        }
    }
    EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
}

TEST_F(ConsoleTest, EachLoadAsksForItsOwnPlacement) {
    for (const auto& c : Cases()) {
        (Console().*c.press)();
    }
    stack_->AwaitUiIdle();
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ids;
        for (const auto& call : StoreSimulator::Calls())
            if (call.method == "LoadAD" && call.className.ends_with(c.bridgeClass))
                ids.push_back(call.args.at(1));
        const std::string_view expected =
            c.postId.empty() ? ConstantValue::vivo_RewardVideoAD : c.postId;
        EXPECT_EQ(ids, std::vector<std::string>{std::string(expected)});
    }
}

TEST_F(ConsoleTest, AFailedLoadIsAnErrorLineWrappingTheWholeTextInRed) {
    StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no fill", 300);
    Console().OnClickJumpGameCenter();
    Console().OnClickIntersitialAD();
    const std::size_t from = LogSize();
    Run(1.0);
    const std::string whole =
        Text({"跳转游戏中心(暂时无效)",
              "加载InterstitialAD广告失败：VivoAdError{code=40218, msg='no fill'}"});
    std::vector<desktop::LogLine> console;
    for (const auto& line : LogFrom(from))
        if (line.text.find("<color=") == 0) console.push_back(line);
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].level, LogLevel::Error);
    EXPECT_EQ(console[1].level, LogLevel::Info);
    for (const auto& line : console) {
        EXPECT_EQ(line.text, "<color=red>" + whole + "</color>");
        EXPECT_EQ(line.thread, desktop::StoreSimulator::kSdkThread);
    }
    EXPECT_EQ(Display(), whole);
    EXPECT_EQ(Calls("InterstitialADShowBridge", "ShowAD"), 0);
}

TEST_F(ConsoleTest, ABannerPressInsideTheWindowWritesOnlyItsLogLine) {
    StoreSimulator::AnswerAdFill(SimAdKind::Banner, 500, "show@0");
    Console().OnClickBannerAD();
    Run(1.0);  // inside the 3000 ms window
    const std::size_t afterEvents = LogSize();
    const std::string heard = Display();
    PostIdField().SetText("");
    Console().OnClickBannerAD();
    const auto log = LogFrom(afterEvents);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载");
    EXPECT_EQ(log[0].level, LogLevel::Info);
    EXPECT_EQ(PostIdField().Text(), ConstantValue::vivo_BannerAD);
    EXPECT_TRUE(Manager().AD_BannerAD->onAdReadyCallback.IsEmpty());
    Run(3.0);
    EXPECT_EQ(Display(), heard);
    EXPECT_EQ(heard, Text({"准备BannerAD广告AdReady", "展示BannerAD广告:AdShow"}));
    EXPECT_EQ(Calls("BannerADShowBridge", "LoadAD"), 1);
    // The first press logged its start line after the load request.
    bool started = false;
    for (const auto& line : stack_->Log().Lines())
        started |= line.text == "TestAD:OnClickBannerAD():开始加载BannerAD广告,PostID:" +
                                    std::string(ConstantValue::vivo_BannerAD);
    EXPECT_TRUE(started);
}

// Splash, interstitial and interstitial video have no throttle check: a second press inside
// the window requests a second load, and each load is heard by its own press only. (The
// simulated bridge object keeps only its latest ad, so the two shows play one ad.)
TEST_F(ConsoleTest, TheUnthrottledTestsLoadOnEveryPressInsideTheWindow) {
    for (const char* name : {"splash", "interstitial", "interstitial video"}) {
        const AdTestCase& c = Case(name);
        SCOPED_TRACE(c.name);
        StoreSimulator::AnswerAdFill(c.kind, 500, c.play);
        Console().OnClickClearInfo();
        const std::size_t from = LogSize();
        (Console().*c.press)();
        (Console().*c.press)();
        stack_->AwaitUiIdle();
        EXPECT_EQ(Calls(c.bridgeClass, "LoadAD"), 2);
        for (const auto& line : LogFrom(from))
            EXPECT_EQ(line.text.find("正在加载中"), std::string::npos) << line.text;
        Run(3.5);
        // Each load's ready event asked once to show: the first press's handlers did not
        // reach the second load.
        EXPECT_EQ(Calls(c.bridgeClass, "ShowAD"), 2);
        EXPECT_TRUE(c.fieldsEmpty(Manager()));
    }
    EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
}

TEST_F(ConsoleTest, TheRewardedTestLeavesThePostIdFieldAloneAndRefusesInsideItsWindow) {
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 500, "");
    Console().OnClickShowSplashAD();
    EXPECT_EQ(PostIdField().Text(), ConstantValue::vivo_SplashAD);
    Console().OnClickShowRewardedVideoAD();
    EXPECT_EQ(PostIdField().Text(), ConstantValue::vivo_SplashAD);
    const std::size_t from = LogSize();
    Console().OnClickShowRewardedVideoAD();
    const auto log = LogFrom(from);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text,
              "TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载");
    stack_->AwaitUiIdle();
    EXPECT_EQ(Calls("RewardVideoADShowBridge", "LoadAD"), 1);
}

// The mend on both sides: handlers that others put on a unit stay there and also serve the
// console's load; the console's handlers do not reach a load that others request later.
TEST_F(ConsoleTest, OthersHandlersStayAndTheConsolesServeOnlyItsOwnLoad) {
    StoreSimulator::AnswerAdFill(SimAdKind::InterstitialVideo, 500, "show@0 close@100");
    auto& unit = *Manager().AD_InterstitialVideoAD;
    std::atomic<int> othersShown{0};
    const Callback<> others([&othersShown] { ++othersShown; });
    unit.onAdShowCallback += others;

    Console().OnClickShowInterVideoAD();
    EXPECT_EQ(unit.onAdShowCallback, others);
    Run(3.5);  // the ad's events, and past the unit's throttle window
    EXPECT_EQ(othersShown.load(), 1);
    const std::string heard = Display();
    EXPECT_EQ(heard, Text({"准备InterstitialVideoAD广告成功", "展示InterstitialVideoAD广告成功",
                           "关闭InterstitialVideoAD广告"}));

    Manager().intervalTime = 8.0f;
    Manager().ShowInterstitialVideoAD();  // the manager's own request on the same unit
    Run(2.0);
    EXPECT_EQ(Calls("InterstitialVideoADShowBridge", "LoadAD"), 2);
    EXPECT_EQ(Calls("InterstitialVideoADShowBridge", "ShowAD"), 2);
    EXPECT_EQ(othersShown.load(), 2);
    EXPECT_EQ(Display(), heard);
}

TEST_F(ConsoleTest, ATestPressAfterInitSdkWorksOnTheNewUnits) {
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 500, "show@0");
    auto old = Manager().AD_InterstitialAD;
    Console().OnClickInitSDK();
    Console().OnClickClearInfo();
    Console().OnClickIntersitialAD();
    EXPECT_NE(Manager().AD_InterstitialAD, old);
    Run(2.0);
    EXPECT_EQ(Display(), Text({"", "准备InterstitialAD广告成功", "展示InterstitialAD广告成功"}));
    EXPECT_EQ(Calls("InterstitialADShowBridge", "ShowAD"), 1);
}

TEST_F(ConsoleTest, ALoadRequestThatFailsLeavesNothingOnTheUnit) {
    const JObjectRef activity = Manager().CurrentActivity;
    Manager().CurrentActivity = JObjectRef();  // runOnUiThread cannot be called
    EXPECT_NO_THROW(Console().OnClickBannerAD());
    Manager().CurrentActivity = activity;
    EXPECT_EQ(Lines("BannerAD.LoadAD failed: CurrentActivity is null"), 1u);
    EXPECT_TRUE(Case("banner").fieldsEmpty(Manager()));
}

// Before the units exist (or where one could not be made) a press is one error line naming
// the field, and the press returns; without a manager every button says so.
TEST_F(ConsoleTest, AnAdTestBeforeTheUnitsExistIsAClearError) {
    Manager().AD_SplashAD.reset();
    EXPECT_NO_THROW(Console().OnClickShowSplashAD());
    EXPECT_EQ(Lines("TestAD: VivoSDKManager.AD_SplashAD is not created yet (press the SDK "
                    "initialisation first)"),
              1u);
}

}  // namespace
}  // namespace store::Script::Test

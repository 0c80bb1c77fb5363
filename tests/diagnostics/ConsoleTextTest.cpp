// The console text: what each line appends, how the whole text reaches the log, and the
// display refresh.

#include <string>
#include <vector>

#include "ConsoleFixture.h"

namespace store::Script::Test {
namespace {

using desktop::LogLine;
using Flag = TestAD::LogFlag;

// The clear does not leave the text empty: it appends an empty line to the emptied text, so both
// log and display hold a single line feed. The line added first, and shown by the first frame, is
// there to prove that the old text really goes. The log position is taken after it, so only the
// clear's own entry is counted.
TEST_F(ConsoleTest, ClearLeavesOneLineFeedShowsAnEmptyLineAndLogsIt) {
    Console().OnClickJumpGameCenter();
    Frame();
    const std::size_t from = LogSize();
    Console().OnClickClearInfo();
    const auto log = LogFrom(from);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "\n");
    EXPECT_EQ(log[0].level, LogLevel::Info);
    Frame();
    EXPECT_EQ(Display(), "\n");
}

TEST_F(ConsoleTest, EachLineLogsTheWholeTextSinceTheLastClear) {
    Console().OnClickInitSDK();  // two lines back to back, the SDK start between them
    Console().OnClickJumpGameCenter();
    std::vector<std::string> console;
    // The log also holds what the SDK start writes. Since the console logs its whole text each
    // time, its entries are the ones that begin with the first console line. Three appends
    // therefore give three entries, of one, two and three lines.
    for (const auto& line : stack_->Log().Lines()) {
        if (line.text.find("按钮-初始化SDK") == 0) {
            EXPECT_EQ(line.level, LogLevel::Info);
            console.push_back(line.text);
        }
    }
    EXPECT_EQ(console, (std::vector<std::string>{
                           Text({"按钮-初始化SDK"}),
                           Text({"按钮-初始化SDK", "按钮-初始化SDK结束"}),
                           Text({"按钮-初始化SDK", "按钮-初始化SDK结束", "跳转游戏中心(暂时无效)"}),
                       }));
}

TEST_F(ConsoleTest, TheLogFlagDecidesMarkupLevelAndCount) {
    struct Case {
        Flag flag;
        std::vector<std::pair<LogLevel, std::string>> log;
    };
    const std::string text = Text({"first", "second"});
    // Error and Warning each log the whole text twice, with the color tag around all of it,
    // "first" included, not just around the new line. Only the Error flag raises a level, and only
    // for the first of its two entries. The values 7 and -1 lie outside the named flags and must
    // behave like Info.
    const std::vector<Case> cases = {
        {Flag::None, {{LogLevel::Info, text}}},
        {Flag::Info, {{LogLevel::Info, text}}},
        {Flag::Error,
         {{LogLevel::Error, "<color=red>" + text + "</color>"},
          {LogLevel::Info, "<color=red>" + text + "</color>"}}},
        {Flag::Warning,
         {{LogLevel::Info, "<color=yellow>" + text + "</color>"},
          {LogLevel::Info, "<color=yellow>" + text + "</color>"}}},
        {static_cast<Flag>(7), {{LogLevel::Info, text}}},
        {static_cast<Flag>(-1), {{LogLevel::Info, text}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        Console().Start();  // empties the console text
        TestADAccess::ShowMessage(Console(), "first", Flag::Info);
        // Taken between the two appends, so the entry for "first" stays out of the comparison.
        const std::size_t from = LogSize();
        TestADAccess::ShowMessage(Console(), "second", c.flag);
        std::vector<std::pair<LogLevel, std::string>> log;
        for (const auto& line : LogFrom(from)) log.emplace_back(line.level, line.text);
        EXPECT_EQ(log, c.log);
        Frame();
        EXPECT_EQ(Display(), text);  // the display never carries markup
    }
}

TEST_F(ConsoleTest, TheDisplayFollowsOneFrameLaterWithOneRefreshForManyLines) {
    Frame();
    const std::string before = Display();
    Console().OnClickJumpGameCenter();
    Console().OnClickRealName();
    EXPECT_EQ(Display(), before);  // not before the next frame
    Frame();
    EXPECT_EQ(Display(), Text({"跳转游戏中心(暂时无效)", "跳转实名认证（需要接入登陆）"}));
    // Unchanged console text: the display is left alone.
    stack_->Runtime().GetNode("Canvas/Info").Text()->SetText("touched");
    // The marker was written straight to the node, so a console that rewrote its display on every
    // frame would overwrite it here.
    Frame();
    EXPECT_EQ(Display(), "touched");
}

TEST_F(ConsoleTest, GetPermissionDoesNothing) {
    Frame();
    const std::size_t from = LogSize();
    // The test compares counts instead of expecting zero, so store calls made before the tap do
    // not matter.
    const auto calls = desktop::StoreSimulator::Calls().size();
    Console().OnClickGetPermission();
    Frame();
    EXPECT_TRUE(LogFrom(from).empty());
    EXPECT_EQ(desktop::StoreSimulator::Calls().size(), calls);
    EXPECT_EQ(Display(), "");
}

TEST_F(ConsoleTest, GameCentreAndRealNameSayWhatTheyDoThenCallTheManager) {
    Console().OnClickJumpGameCenter();
    Console().OnClickRealName();
    // Gives the store's real-name answer time to arrive, since the log check below depends on it.
    Run(1.0);
    std::vector<std::string> methods;
    for (const auto& call : desktop::StoreSimulator::Calls())
        if (call.className == "com.my.vivos.sdk.bridge.VivoSDKInitializer")
            methods.push_back(call.method);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "JumpGameCenter"), 1);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "RealNameInfo"), 1);
    // The real-name answer is the manager's to log; the console reports only its own lines.
    EXPECT_TRUE(stack_->Log().Contains("实名信息获取成功: True, 18"));
    EXPECT_EQ(Display(), Text({"跳转游戏中心(暂时无效)", "跳转实名认证（需要接入登陆）"}));
}

TEST_F(ConsoleTest, InitSdkAppendsItsTwoLinesAndReplacesTheUnits) {
    auto banner = Manager().AD_BannerAD;
    Console().OnClickInitSDK();
    Frame();
    EXPECT_EQ(Display(), Text({"按钮-初始化SDK", "按钮-初始化SDK结束"}));
    EXPECT_NE(Manager().AD_BannerAD, banner);
    // Counted over the whole log, so lines written before the button was pressed are included.
    EXPECT_EQ(stack_->Log().Count("AD SDK Bridge 创建完毕"), 2u);
}

// The bare component has no display node assigned. Two appends, each followed by a frame, must
// give one error in total, and the last logged text must still hold both lines.
TEST_F(ConsoleTest, AConsoleWithoutItsDisplaySaysSoOnceAndKeepsItsText) {
    auto& node = stack_->Runtime().CreateNode("Bare");
    auto bare = stack_->Runtime().AddComponent<TestAD>(node, "TestAD");
    Frame();
    bare->OnClickJumpGameCenter();
    Frame();
    bare->OnClickRealName();
    Frame();
    const auto errors = stack_->Log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("txt_info"), std::string::npos) << errors[0];
    EXPECT_TRUE(
        stack_->Log().Contains(Text({"跳转游戏中心(暂时无效)", "跳转实名认证（需要接入登陆）"})));
}

// A console kept across screens whose display and post id field went with their screen: each
// is reported by name and left alone; the console goes on.
TEST_F(ConsoleTest, NodesGoneWithTheirScreenAreReportedNotTouched) {
    // Only the node marked "keep" survives the next screen change. Its two fields then refer to
    // nodes that are gone.
    stack_->Runtime().ChangeScreenText(R"({"screen": "Two", "nodes": [
        {"name": "Shown", "text": ""}, {"name": "Typed", "input": ""},
        {"name": "Kept", "keep": true, "components": [{"type": "TestAD", "fields": {
            "txt_info": "Shown", "input_ADPostID": "Typed"}}]}]})");
    Frame();
    auto* kept = stack_->Runtime().FindComponent<TestAD>("Kept", "TestAD");
    ASSERT_NE(kept, nullptr);
    stack_->Runtime().ChangeScreenText(R"({"screen": "Three", "nodes": []})");
    Frame();
    // The order fixes which error comes first: the splash button needs the post id field at once,
    // while the display is only missed at the refresh in the next frame.
    kept->OnClickShowSplashAD();
    kept->OnClickJumpGameCenter();
    Frame();
    // A second frame shows that the missing display is not reported again.
    Frame();
    const auto errors = stack_->Log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].find("TestAD.input_ADPostID"), 0u) << errors[0];
    EXPECT_EQ(errors[1].find("TestAD.txt_info"), 0u) << errors[1];
    stack_->AwaitUiIdle();
    // The missing post id field does not stop the request: the splash ad is still loaded, exactly
    // once.
    EXPECT_EQ(Calls("SplashADBridge", "LoadAD"), 1);
    EXPECT_TRUE(stack_->Log().Contains(Text({"跳转游戏中心(暂时无效)"})));
}

}  // namespace
}  // namespace store::Script::Test

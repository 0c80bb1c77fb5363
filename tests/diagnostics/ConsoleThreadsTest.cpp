// The console text while SDK threads append and the main thread clears and refreshes.

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/Java.h"

namespace store::Script::Test {
namespace {

// A java.lang.Runnable whose every run appends a line of its own, as an ad handler does on
// the SDK thread that delivers its event.
class AppendLine : public JInterfaceProxy {
  public:
    explicit AppendLine(TestAD& console)
        : JInterfaceProxy("java.lang.Runnable"), console_(console) {
        Bind("run", &AppendLine::run);
    }
    int Runs() const { return next_.load(); }

  private:
    void run() {
        TestADAccess::ShowMessage(console_, "line-" + std::to_string(next_++),
                                  TestAD::LogFlag::Info);
    }
    TestAD& console_;
    std::atomic<int> next_{0};
};

TEST_F(ConsoleTest, TheTextStaysWholeWhileEightSdkThreadsAppendAndTheMainThreadClears) {
    constexpr int kThreads = 8;
    constexpr int kTimes = 100;
    Frame();
    const std::size_t from = LogSize();
    auto task = std::make_shared<AppendLine>(Console());
    const JObjectRef runs = JObjectRef::New("com.storelayer.tests.console.ParallelRuns",
                                            {kThreads, "vivo-sdk", kTimes, task});
    std::vector<std::string> shown;
    int frames = 0;
    while (!runs.Call<bool>("done")) {
        if (++frames % 2 == 0) Console().OnClickClearInfo();
        Frame();
        shown.push_back(Display());
    }
    runs.Call<void>("join");
    Frame();
    ASSERT_EQ(task->Runs(), kThreads * kTimes);

    // Each text the log got is the one before it with one new line, or a clear's single line
    // feed: no line lost, torn, doubled or slipped in between a clear and its empty line.
    std::set<std::string> texts{""};
    std::set<std::string> lines;
    std::string previous;
    int appends = 0;
    for (const auto& entry : LogFrom(from)) {
        const std::string& text = entry.text;
        if (text != "\n" && text.find("line-") == std::string::npos) continue;  // not the console's
        texts.insert(text);
        if (text == "\n") {
            previous = text;
            continue;
        }
        ASSERT_TRUE(text.size() > previous.size() &&
                    text.compare(0, previous.size(), previous) == 0)
            << "not one line more than the text before:\n"
            << previous << "----\n"
            << text;
        const std::string added = text.substr(previous.size());
        ASSERT_EQ(added.find('\n'), added.size() - 1) << added;
        ASSERT_TRUE(added.rfind("line-", 0) == 0) << added;
        EXPECT_TRUE(lines.insert(added).second) << "appended twice: " << added;
        ++appends;
        previous = text;
    }
    EXPECT_EQ(appends, kThreads * kTimes);
    // Every refresh showed a text that the console really had, and the last one is current.
    for (const auto& display : shown) EXPECT_EQ(texts.count(display), 1u) << display;
    EXPECT_EQ(Display(), previous);
    EXPECT_GT(frames, 0);
}

}  // namespace
}  // namespace store::Script::Test

/*
 * Checks the static helpers of AndroidNativeTools against a test Java device and a desktop host.
 * The logging helpers share one contract: a Java failure does not reach the caller, who gets a
 * none handle, nullopt or a zero value where a result is due, while the log gets one line with a
 * fixed prefix and the reason. Helpers that start from the current activity add their own line
 * after the one from GetCurrentActivity. GetVivoSDKInitializer instead throws without Java, and
 * CreateAndroidFrameLayout does plain arithmetic and throws on bad input.
 */
#include "storelayer/javabridge/AndroidNativeTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AndroidTestFixture.h"
#include "desktop/runtime/Node.h"
#include "storelayer/platform/java/Java.h"

namespace store::testing {
namespace {

using AndroidNativeToolsTest = AndroidTest;

constexpr const char* kProbe = "com.storelayer.tests.Probe";
constexpr const char* kMissing = "com.storelayer.tests.Missing";

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// --- GetVivoSDKInitializer -------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, SdkInitializerIsNoneOffAMobilePlatformWithoutJava) {
    // The platform flag is read before any Java call: with Java unbound, the call off mobile still
    // answers none, and the same call fails once the flag is set. That failure is thrown to the
    // caller and leaves no log line.
    host_.Application().SetMobilePlatform(false);
    {
        // Any Java call would fail here.
        const JavaUnbound unbound;
        EXPECT_TRUE(AndroidNativeTools::GetVivoSDKInitializer().IsNone());
        host_.Application().SetMobilePlatform(true);
        EXPECT_THROW(AndroidNativeTools::GetVivoSDKInitializer(), JavaError);
    }
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, SdkInitializerOnAMobilePlatform) {
    const JClassRef initializer = AndroidNativeTools::GetVivoSDKInitializer();
    ASSERT_FALSE(initializer.IsNone());
    EXPECT_EQ(initializer.Name(), "com.my.vivos.sdk.bridge.VivoSDKInitializer");
    EXPECT_TRUE(AllLines().empty());
}

// --- GetCurrentActivity ----------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, CurrentActivityHandlesAreIndependent) {
    JObjectRef first = AndroidNativeTools::GetCurrentActivity();
    const JObjectRef second = AndroidNativeTools::GetCurrentActivity();
    ASSERT_FALSE(first.IsNone());
    EXPECT_TRUE(first.IsSameObject(activity_));
    EXPECT_TRUE(second.IsSameObject(activity_));
    // Each call gives a handle of its own to the same Java object, so dropping the first must
    // leave the second usable.
    first.Reset();
    EXPECT_EQ(second.Call<std::optional<std::string>>("getPackageName"), "com.storelayer.game");
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, CurrentActivityFailuresLogOneLineAndGiveNone) {
    struct Case {
        HostPlayerClass player;
        // When empty, only the prefix of the line is checked, because the rest of the text comes
        // from the Java bridge.
        std::string expectedLine;
    };
    const std::vector<Case> cases = {
        // No Java environment for the host player: its class does not exist.
        {{kMissing, "currentActivity"}, "获取Activity失败: " + MissingClassMessage(kMissing)},
        {{"com.storelayer.host.HostActivity", "noSuchField"}, ""},
    };
    for (const Case& c : cases) {
        host_.Log().Clear();
        AndroidNativeTools::SetHostPlayerClass(c.player);
        EXPECT_TRUE(AndroidNativeTools::GetCurrentActivity().IsNone());
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << c.player.className << "." << c.player.activityField;
        EXPECT_TRUE(StartsWith(errors[0], "获取Activity失败: ")) << errors[0];
        if (!c.expectedLine.empty()) {
            EXPECT_EQ(errors[0], c.expectedLine);
        }
        // One error and one line in total: nothing was logged at another level either.
        EXPECT_EQ(AllLines().size(), 1u);
    }
}

TEST_F(AndroidNativeToolsTest, NoJavaEnvironmentMeansNoActivityAndOneLine) {
    {
        const JavaUnbound unbound;
        EXPECT_TRUE(AndroidNativeTools::GetCurrentActivity().IsNone());
    }
    EXPECT_EQ(AllLines(), std::vector<std::string>{"获取Activity失败: no Java environment"});
}

TEST_F(AndroidNativeToolsTest, NoCurrentActivityIsAFailure) {
    // The class and field exist but the field holds null. That counts as a failure here, with a
    // message naming class and field, whereas GetInstance takes a null result silently.
    Device().CallStatic("setCurrentActivity", {JObjectRef{}});
    EXPECT_TRUE(AndroidNativeTools::GetCurrentActivity().IsNone());
    EXPECT_EQ(AllLines(),
              std::vector<std::string>{
                  "获取Activity失败: com.storelayer.host.HostActivity.currentActivity is null"});
}

TEST_F(AndroidNativeToolsTest, HostPlayerClassIsASetting) {
    EXPECT_EQ(AndroidNativeTools::GetHostPlayerClass().className,
              "com.storelayer.host.HostActivity");
    EXPECT_EQ(AndroidNativeTools::GetHostPlayerClass().activityField, "currentActivity");
    // Any class with a static activity field serves; here the player class under another name.
    AndroidNativeTools::SetHostPlayerClass({"com.storelayer.tests.OtherPlayer", "activity"});
    const JObjectRef other =
        Device().CallStatic<JObjectRef>("newActivity", {"com.example.other", "9.9"});
    JClassRef("com.storelayer.tests.OtherPlayer").CallStatic("set", {other});
    EXPECT_TRUE(AndroidNativeTools::GetCurrentActivity().IsSameObject(other));
    // A Java static would keep this activity past the end of the test, so it is cleared, and the
    // activity made here is finished here.
    JClassRef("com.storelayer.tests.OtherPlayer").CallStatic("set", {JObjectRef{}});
    other.Call("finish");
}

// --- GetApplicationContext -------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, ApplicationContextOfTheActivity) {
    const JObjectRef context = AndroidNativeTools::GetApplicationContext();
    ASSERT_FALSE(context.IsNone());
    EXPECT_TRUE(context.IsSameObject(activity_.Call<JObjectRef>("getApplicationContext")));
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, ApplicationContextWithoutActivityLogsBothFailures) {
    // The player class cannot be found, so GetCurrentActivity logs the Java message and returns
    // none. GetApplicationContext then adds a line with its own reason instead of repeating that
    // message.
    AndroidNativeTools::SetHostPlayerClass({kMissing, "currentActivity"});
    EXPECT_TRUE(AndroidNativeTools::GetApplicationContext().IsNone());
    EXPECT_EQ(AllLines(),
              (std::vector<std::string>{"获取Activity失败: " + MissingClassMessage(kMissing),
                                        "获取ApplicationContext失败: no current activity"}));
}

// --- CallStaticMethod ------------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, CallStaticMethodCallsWithTheArguments) {
    // The recorded calls live in Java statics and can outlast a test, so they are cleared first.
    // An entry is the two arguments joined by a slash: "a" with 7 gives a/7.
    JClassRef(kProbe).CallStatic("clear");
    AndroidNativeTools::CallStaticMethod(kProbe, "record", {"a", std::int32_t{7}});
    AndroidNativeTools::CallStaticMethod(kProbe, "record", {"b", std::int32_t{-1}});
    EXPECT_EQ(JClassRef(kProbe).CallStatic<std::optional<std::string>>("staticCalls"), "a/7,b/-1");
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, CallStaticMethodFailuresLogExactlyOneLine) {
    struct Case {
        std::string className;
        std::string method;
        std::string message;
    };
    const std::vector<Case> cases = {
        {kMissing, "record", MissingClassMessage(kMissing)},
        {kProbe, "failStatic", "static failed"},
    };
    for (const Case& c : cases) {
        host_.Log().Clear();
        AndroidNativeTools::CallStaticMethod(c.className, c.method);
        EXPECT_EQ(AllLines(), std::vector<std::string>{"调用" + c.className + "." + c.method +
                                                       "失败: " + c.message});
    }
    // A method that does not exist: one line with the bridge's message.
    host_.Log().Clear();
    AndroidNativeTools::CallStaticMethod(kProbe, "noSuchMethod");
    ASSERT_EQ(AllLines().size(), 1u);
    EXPECT_TRUE(StartsWith(AllLines()[0], std::string("调用") + kProbe + ".noSuchMethod失败: "));
}

// --- ShowToast -------------------------------------------------------------------------------

// Called from the game's thread, the toast is made and shown on the UI thread, where Android
// allows it.
TEST_F(AndroidNativeToolsTest, ShowToastShowsAShortToastWithTheTextOnTheUiThread) {
    const std::int32_t lengthShort = JClassRef("android.widget.Toast").GetStaticInt("LENGTH_SHORT");
    AndroidNativeTools::ShowToast("已保存 ✓ saved");
    // The toast is posted to the UI thread, so ShowToast can return before it exists. The test
    // waits for that thread to go idle before reading what was shown.
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(desktop::AndroidDevice::Toasts(),
              (std::vector<desktop::ShownToast>{{"已保存 ✓ saved", lengthShort, "android-ui"}}));
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              (std::vector<desktop::UiRun>{{"android-ui", false}}));
    EXPECT_TRUE(AllLines().empty());
    EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
}

TEST_F(AndroidNativeToolsTest, ShowToastThatCannotBePostedLogsItsLine) {
    // Fails the posting itself, before the toast's own code can run; the next test fails inside
    // that code. Both must give the same prefix, followed by the reason of the step that failed.
    desktop::AndroidDevice::FailNextRunOnUiThread("no UI thread today");
    AndroidNativeTools::ShowToast("hello");
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_TRUE(desktop::AndroidDevice::Toasts().empty());
    EXPECT_EQ(AllLines(), std::vector<std::string>{"显示Toast失败: no UI thread today"});
}

// The toast's own Java calls fail on the UI thread (Android's makeText reads the context's
// package name): the same line, written there, and nothing escapes to the UI thread.
TEST_F(AndroidNativeToolsTest, ShowToastFailingOnTheUiThreadLogsItsLine) {
    const JObjectRef broken = JObjectRef::New("com.storelayer.tests.BrokenActivity");
    Device().CallStatic("setCurrentActivity", {broken});
    AndroidNativeTools::ShowToast("hello");
    // The line is written on the UI thread, so reading the log before this wait could miss it.
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_TRUE(desktop::AndroidDevice::Toasts().empty());
    EXPECT_EQ(AllLines(), std::vector<std::string>{"显示Toast失败: package name unavailable"});
    // An exception that left the posted code would show up here; ShowToast's caller is on another
    // thread and could not catch it.
    EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
}

TEST_F(AndroidNativeToolsTest, ShowToastWithoutActivityLogsBothFailuresAndShowsNothing) {
    Device().CallStatic("setCurrentActivity", {JObjectRef{}});
    AndroidNativeTools::ShowToast("hello");
    EXPECT_EQ(Recorder().CallStatic<std::int32_t>("toastCount"), 0);
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(StartsWith(lines[0], "获取Activity失败: ")) << lines[0];
    EXPECT_EQ(lines[1], "显示Toast失败: no current activity");
}

// --- GetVersionName --------------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, VersionNameOfTheActivityPackage) {
    const JObjectRef song =
        Device().CallStatic<JObjectRef>("newActivity", {"com.example.song", "2.3.4"});
    Device().CallStatic("setCurrentActivity", {song});
    EXPECT_EQ(AndroidNativeTools::GetVersionName(), "2.3.4");
    EXPECT_TRUE(AllLines().empty());
    // The device reset finishes the current activity; the one the fixture made is ours now.
    activity_.Call("finish");
}

TEST_F(AndroidNativeToolsTest, VersionNameWithoutActivityLogsTwoLines) {
    AndroidNativeTools::SetHostPlayerClass({kMissing, "currentActivity"});
    // A failure gives nullopt, which a caller can tell from a version name that is an empty
    // string.
    EXPECT_EQ(AndroidNativeTools::GetVersionName(), std::nullopt);
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(StartsWith(lines[0], "获取Activity失败: ")) << lines[0];
    EXPECT_TRUE(StartsWith(lines[1], "获取版本名称失败: ")) << lines[1];
}

TEST_F(AndroidNativeToolsTest, VersionNameOfAnUninstalledPackageLogsTheJavaMessage) {
    // The activity stays current but its package is gone from the package manager, so the lookup
    // fails in Java. The text after the prefix is the exception's own message, here just the
    // package name.
    activity_.Call<JObjectRef>("getPackageManager").Call("removePackage", {"com.storelayer.game"});
    EXPECT_EQ(AndroidNativeTools::GetVersionName(), std::nullopt);
    EXPECT_EQ(AllLines(), std::vector<std::string>{"获取版本名称失败: com.storelayer.game"});
}

// Android's two getPackageInfo overloads would both take a null name: the layer does not pass
// one.
TEST_F(AndroidNativeToolsTest, VersionNameOfAnActivityWithoutPackageNameLogsWhy) {
    const JObjectRef nameless =
        Device().CallStatic<JObjectRef>("newActivity", {JObjectRef{}, "1.0"});
    Device().CallStatic("setCurrentActivity", {nameless});
    // The reason logged is in the layer's own words, because the null name is found before
    // getPackageInfo is called.
    EXPECT_EQ(AndroidNativeTools::GetVersionName(), std::nullopt);
    EXPECT_EQ(AllLines(),
              std::vector<std::string>{"获取版本名称失败: the activity has no package name"});
    activity_.Call("finish");
}

// --- GetInstance and ClassBuilder ------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, GetInstanceReturningNullGivesNoneWithoutALine) {
    // The dollar sign is Java's separator for a nested class. A factory that returns null has not
    // failed, so only the empty log tells this none from the ones in the failure test.
    EXPECT_TRUE(
        AndroidNativeTools::GetInstance("com.storelayer.tests.Factories$NullInstance").IsNone());
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, FactoriesPassTheArgumentsAndReturnTheObject) {
    const char* named = "com.storelayer.tests.Factories$Named";
    // The suffix on the second name shows that ClassBuilder went through the builder and not
    // through the instance factory.
    EXPECT_EQ(AndroidNativeTools::GetInstance(named, {"x"}).GetTextField("name"), "x");
    EXPECT_EQ(AndroidNativeTools::ClassBuilder(named, {"y"}).GetTextField("name"), "y-builder");
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, FactoryFailuresLogTheirLine) {
    const std::string failing = "com.storelayer.tests.Factories$Failing";
    EXPECT_TRUE(AndroidNativeTools::GetInstance(failing).IsNone());
    EXPECT_TRUE(AndroidNativeTools::ClassBuilder(failing).IsNone());
    EXPECT_TRUE(AndroidNativeTools::GetInstance(kMissing).IsNone());
    EXPECT_TRUE(AndroidNativeTools::ClassBuilder(kMissing).IsNone());
    const std::string missing = MissingClassMessage(kMissing);
    // Four failing calls give four lines in call order. For the same class, the "-Builder" part is
    // what tells the two factories apart in the log.
    EXPECT_EQ(AllLines(), (std::vector<std::string>{
                              "创建" + failing + "实例失败: no instance today",
                              "创建" + failing + "-Builder实例失败: no builder today",
                              std::string("创建") + kMissing + "实例失败: " + missing,
                              std::string("创建") + kMissing + "-Builder实例失败: " + missing}));
}

// --- CallInstanceMethod ----------------------------------------------------------------------

TEST_F(AndroidNativeToolsTest, CallInstanceMethodWithoutInstanceGivesDefaultsSilently) {
    // An empty handle is a normal input: the call is skipped, the result is zero, false, nullopt
    // or a none handle by type, and nothing is logged. A call that fails on a real object gives
    // the same defaults but leaves a line.
    const JObjectRef none;
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::int32_t>(none, "count"), 0);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<bool>(none, "isEven"), false);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::int64_t>(none, "count"), 0);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<double>(none, "count"), 0.0);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::optional<std::string>>(none, "describe"),
              std::nullopt);
    EXPECT_TRUE(AndroidNativeTools::CallInstanceMethod<JObjectRef>(none, "self").IsNone());
    {
        // No Java call is made at all.
        const JavaUnbound unbound;
        // With Java unbound an attempted call would fail and log, so the empty log at the end
        // shows that none was tried.
        EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::int32_t>(none, "count"), 0);
        AndroidNativeTools::CallInstanceMethod(none, "increment");
    }
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, CallInstanceMethodReturnsEachResultKind) {
    const JObjectRef probe = JObjectRef::New(kProbe);
    for (int i = 0; i < 3; ++i) AndroidNativeTools::CallInstanceMethod(probe, "increment");
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::int32_t>(probe, "count"), 3);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<bool>(probe, "isEven"), false);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::optional<std::string>>(probe, "describe"),
              "probe 3");
    EXPECT_TRUE(
        AndroidNativeTools::CallInstanceMethod<JObjectRef>(probe, "self").IsSameObject(probe));
    // After three increments isEven is rightly false, but false is also the default of a failed
    // call. The empty log is what shows that the answer came from the object.
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(AndroidNativeToolsTest, FailingInstanceCallLogsAndGivesTheDefault) {
    const JObjectRef probe = JObjectRef::New(kProbe);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::optional<std::string>>(probe, "fail"),
              std::nullopt);
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<std::int32_t>(probe, "noSuchMethod"), 0);
    // count exists but takes no argument, so this call finds no matching method and fails like the
    // unknown name before it.
    EXPECT_EQ(AndroidNativeTools::CallInstanceMethod<bool>(probe, "count", {"surplus argument"}),
              false);
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 3u);
    // The line names the method but not the class, unlike that of CallStaticMethod. This message
    // is compared in full because the probe throws it; the other two reasons come from the bridge.
    EXPECT_EQ(lines[0], "调用实例方法fail失败: probe failed");
    EXPECT_TRUE(StartsWith(lines[1], "调用实例方法noSuchMethod失败: ")) << lines[1];
    EXPECT_TRUE(StartsWith(lines[2], "调用实例方法count失败: ")) << lines[2];
}

// --- CreateAndroidFrameLayout ----------------------------------------------------------------

class FrameLayoutTest : public ::testing::Test {
  protected:
    // A UI root of `scale` holding one rectangle.
    desktop::RectPart& Rect(float scale, Vec2 size, Vec2 pivot) {
        // The scale sits on the root and the rectangle on its child, so the layout code has to
        // look up the tree to find the scale.
        root_.SetUIRoot(scale);
        desktop::RectPart& rect = child_.AddRect();
        rect.SetSize(size);
        rect.SetPivotScreenPosition(pivot);
        return rect;
    }

    // The host is declared first, so it exists before the nodes and is destroyed after them.
    // child_ refers to a node owned by root_, so root_ must come before it.
    desktop::DesktopHost host_;
    desktop::Node root_{1, "root"};
    desktop::Node& child_ = root_.AddChild(std::make_unique<desktop::Node>(2, "panel"));
};

TEST_F(FrameLayoutTest, PixelRectangles) {
    struct Case {
        const char* name;
        float scale;
        Vec2 size;
        Vec2 pivot;
        int screenHeight;
        FrameLayout expected;
    };
    // A result is left, top, width and height in pixels. The sides are size times scale, left is
    // the pivot's x minus half the width, and top is the screen height minus the pivot's y minus
    // half the height, since y runs upward on screen and downward in the layout. First row: 300 by
    // 100 at scale 2 is 600 by 200, left is 540 - 300 = 240, top is 1920 - 1600 - 100 = 220.
    const std::vector<Case> cases = {
        {"worked example", 2, {300, 100}, {540, 1600}, 1920, {240, 220, 600, 200}},
        {"width truncates", 1, {151.5f, 10}, {500, 500}, 1000, {424, 495, 151, 10}},
        {"negative x truncates toward zero", 1, {20, 10}, {-0.7f, 500}, 1000, {-10, 495, 20, 10}},
        {"past the top edge", 1, {100, 100}, {50, 1900}, 1920, {0, -30, 100, 100}},
        {"fractional scale", 1.5f, {101, 33}, {0, 0}, 800, {-75, 775, 151, 49}},
    };
    // Fractions are cut toward zero at the end. In the third row x is -0.7 - 10 = -10.7 and gives
    // -10, where rounding down would give -11. Halves keep their fraction: in the last row the
    // height is 49.5 and top is 800 - 24.75 = 775.25, so 775, while halving 49 as an integer would
    // give 776.
    for (const Case& c : cases) {
        // The top depends on the screen height, so it is set before the layout is computed.
        // Positions off the screen are kept, as the top of -30 in the fourth row shows.
        host_.Application().SetScreenSize(1080, c.screenHeight);
        EXPECT_EQ(AndroidNativeTools::CreateAndroidFrameLayout(Rect(c.scale, c.size, c.pivot)),
                  c.expected)
            << c.name;
    }
    EXPECT_TRUE(host_.Log().Texts().empty());
}

TEST_F(FrameLayoutTest, ValuesBeyondThe32BitRangeSaturate) {
    host_.Application().SetScreenSize(1080, 1920);
    // At scale 1e10 the sides are 1e10 pixels, past the 32-bit maximum of 2147483647, and left and
    // top fall near -5e9, below the minimum. Each is clamped to the nearer limit; a plain cast of
    // an out-of-range float is undefined in C++.
    const FrameLayout layout =
        AndroidNativeTools::CreateAndroidFrameLayout(Rect(1e10f, {1, 1}, {0, 0}));
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(layout, (FrameLayout{kMin, kMin, kMax, kMax}));
    // NaN has no nearer limit, so it is refused with an exception instead of being clamped.
    EXPECT_THROW(AndroidNativeTools::CreateAndroidFrameLayout(Rect(1, {std::nanf(""), 1}, {0, 0})),
                 std::domain_error);
}

TEST_F(FrameLayoutTest, NoRectangleOrNoRootIsAnErrorWithoutALogLine) {
    EXPECT_THROW(AndroidNativeTools::CreateAndroidFrameLayout(nullptr), std::invalid_argument);
    desktop::Node loose{3, "loose"};
    desktop::RectPart& rect = loose.AddRect();
    // The rectangle has a size, so the one thing it lacks is a UI root above it to give the scale.
    rect.SetSize({10, 10});
    EXPECT_THROW(AndroidNativeTools::CreateAndroidFrameLayout(rect), std::invalid_argument);
    EXPECT_TRUE(host_.Log().Texts().empty());
}

}  // namespace
}  // namespace store::testing

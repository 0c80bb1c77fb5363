#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AndroidTestFixture.h"
#include "platform/java/Java.h"
#include "tests/support/Journal.h"

namespace store::testing {
namespace {

using AndroidStandInsTest = AndroidTest;

void Post(const JObjectRef& activity, std::function<void()> action) {
    activity.Call("runOnUiThread", {JRunnable::Make(std::move(action))});
}

TEST_F(AndroidStandInsTest, QueuedActionsRunOnTheUiThreadInPostingOrder) {
    Journal log;
    constexpr int kActions = 50;
    for (int i = 0; i < kActions; ++i) {
        Post(activity_, [&log, i] { log.Add(std::to_string(i) + "@" + JavaThreadName()); });
    }
    desktop::AndroidDevice::WaitUiIdle();

    std::vector<std::string> expected;
    for (int i = 0; i < kActions; ++i) expected.push_back(std::to_string(i) + "@android-ui");
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              std::vector<desktop::UiRun>(kActions, desktop::UiRun{"android-ui", false}));
}

TEST_F(AndroidStandInsTest, PostingFromTheUiThreadRunsAtOnce) {
    Journal log;
    const JObjectRef activity = activity_;
    Post(activity_, [&log, activity] {
        log.Add("outer begins");
        Post(activity, [&log] { log.Add("inner on " + JavaThreadName()); });
        log.Add("outer ends");
    });
    Post(activity_, [&log] { log.Add("next"); });
    activity_.Call("waitIdle");

    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"outer begins", "inner on android-ui",
                                                       "outer ends", "next"}));
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              (std::vector<desktop::UiRun>{
                  {"android-ui", false}, {"android-ui", true}, {"android-ui", false}}));
}

TEST_F(AndroidStandInsTest, AFailingQueuedActionIsRecordedAndTheQueueGoesOn) {
    Journal log;
    Post(activity_, [] { throw std::runtime_error("action broke"); });
    Post(activity_, [&log] { log.Add("after"); });
    activity_.Call("waitIdle");

    EXPECT_EQ(log.Entries(), std::vector<std::string>{"after"});
    const std::vector<std::string> failures = desktop::AndroidDevice::UncaughtFailures();
    ASSERT_EQ(failures.size(), 1u);
    const std::string& uncaught = failures[0];
    EXPECT_EQ(uncaught.rfind("android-ui: ", 0), 0u) << uncaught;
    EXPECT_NE(uncaught.find("action broke"), std::string::npos) << uncaught;
}

TEST_F(AndroidStandInsTest, WaitIdleOnTheUiThreadIsRefused) {
    Journal log;
    const JObjectRef activity = activity_;
    Post(activity_, [&log, activity] {
        try {
            activity.Call("waitIdle");
            log.Add("returned");
        } catch (const JavaException& error) {
            log.Add(error.JavaClass());
        }
    });
    activity_.Call("waitIdle");
    EXPECT_EQ(log.Entries(), std::vector<std::string>{"java.lang.IllegalStateException"});
}

TEST_F(AndroidStandInsTest, AFinishedActivityRunsWhatWasQueuedAndRefusesMore) {
    Journal log;
    for (int i = 0; i < 3; ++i) Post(activity_, [&log, i] { log.Add(std::to_string(i)); });
    activity_.Call("finish");
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_THROW(Post(activity_, [] {}), JavaException);
}

TEST_F(AndroidStandInsTest, PackageManagerKnowsOnlyInstalledPackages) {
    const JObjectRef packageManager = activity_.Call<JObjectRef>("getPackageManager");
    const std::string packageName =
        activity_.Call<std::optional<std::string>>("getPackageName").value();
    const JObjectRef info =
        packageManager.Call<JObjectRef>("getPackageInfo", {packageName, std::int32_t{0}});
    EXPECT_EQ(info.GetTextField("packageName"), packageName);
    EXPECT_EQ(info.GetTextField("versionName"), "1.0.0");

    try {
        packageManager.Call<JObjectRef>("getPackageInfo", {"com.example.absent", std::int32_t{0}});
        FAIL() << "an absent package was found";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "android.content.pm.PackageManager$NameNotFoundException");
        EXPECT_STREQ(error.what(), "com.example.absent");
    }
}

TEST_F(AndroidStandInsTest, ApplicationContextSharesTheActivityPackage) {
    const JObjectRef context = activity_.Call<JObjectRef>("getApplicationContext");
    EXPECT_EQ(context.ClassName(), "android.app.Application");
    EXPECT_EQ(context.Call<std::optional<std::string>>("getPackageName"),
              activity_.Call<std::optional<std::string>>("getPackageName"));
    EXPECT_TRUE(context.Call<JObjectRef>("getApplicationContext").IsSameObject(context));
}

TEST_F(AndroidStandInsTest, SdkLevelDefaultsTo33AndTestsCanChangeIt) {
    const JClassRef version{"android.os.Build$VERSION"};
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 33);
    desktop::AndroidDevice::SetSdkInt(28);
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 28);
    desktop::AndroidDevice::Reset();
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 33);
}

TEST_F(AndroidStandInsTest, ResetFinishesTheCurrentActivityAndForgetsTheRecords) {
    Post(activity_, [] {});
    desktop::AndroidDevice::WaitUiIdle();
    ASSERT_EQ(desktop::AndroidDevice::UiRuns().size(), 1u);
    desktop::AndroidDevice::Reset();
    EXPECT_TRUE(desktop::AndroidDevice::UiRuns().empty());
    EXPECT_TRUE(
        JClassRef("com.storelayer.host.HostActivity").GetStaticObject("currentActivity").IsNone());
    EXPECT_THROW(Post(activity_, [] {}), JavaException);
    // Without a current activity there is nothing to wait for.
    desktop::AndroidDevice::WaitUiIdle();
}

TEST_F(AndroidStandInsTest, ToastNeedsAContextAndRecordsWhatItShows) {
    const JClassRef toast{"android.widget.Toast"};
    EXPECT_EQ(toast.GetStaticInt("LENGTH_SHORT"), 0);
    EXPECT_EQ(toast.GetStaticInt("LENGTH_LONG"), 1);
    EXPECT_THROW(toast.CallStatic<JObjectRef>("makeText", {JObjectRef{}, "text", std::int32_t{0}}),
                 JavaException);

    toast.CallStatic<JObjectRef>("makeText", {activity_, "long one", std::int32_t{1}}).Call("show");
    EXPECT_EQ(desktop::AndroidDevice::Toasts(),
              (std::vector<desktop::ShownToast>{{"long one", 1, JavaThreadName()}}));
}

}  // namespace
}  // namespace store::testing

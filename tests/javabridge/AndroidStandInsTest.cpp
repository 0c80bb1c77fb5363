#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AndroidTestFixture.h"
#include "desktop/android/AndroidApiList.h"
#include "desktop/android/StandInSurface.h"
#include "storelayer/platform/java/Java.h"
#include "tests/support/Journal.h"

namespace store::testing {
namespace {

using AndroidStandInsTest = AndroidTest;

// Wraps the action in a Java Runnable and gives it to the activity's runOnUiThread. Called from
// the game's thread it only queues the action; called from the UI thread it returns after the
// action has run. A refusal by runOnUiThread leaves here as a JavaException.
void Post(const JObjectRef& activity, std::function<void()> action) {
    activity.Call("runOnUiThread", {JRunnable::Make(std::move(action))});
}

TEST_F(AndroidStandInsTest, QueuedActionsRunOnTheUiThreadInPostingOrder) {
    Journal log;
    constexpr int kActions = 50;
    for (int i = 0; i < kActions; ++i) {
        // The index is copied because the loop may have moved on, or ended, before the UI thread
        // runs the action. Each entry pairs it with the running thread, as in "0@android-ui", so
        // one comparison covers both order and thread.
        Post(activity_, [&log, i] { log.Add(std::to_string(i) + "@" + JavaThreadName()); });
    }
    // Without this wait the comparisons would race with the UI thread, and log could be destroyed
    // while an action still writes to it.
    desktop::AndroidDevice::WaitUiIdle();

    std::vector<std::string> expected;
    for (int i = 0; i < kActions; ++i) expected.push_back(std::to_string(i) + "@android-ui");
    EXPECT_EQ(log.Entries(), expected);
    // The flag in a UiRun is false for an action taken from the queue and true for one run
    // directly inside another UI action. All 50 were posted from the game's thread, so all of them
    // are false.
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              std::vector<desktop::UiRun>(kActions, desktop::UiRun{"android-ui", false}));
}

TEST_F(AndroidStandInsTest, PostingFromTheUiThreadRunsAtOnce) {
    Journal log;
    // The posted action keeps a handle of its own for the nested post, so it does not have to
    // capture the fixture.
    const JObjectRef activity = activity_;
    Post(activity_, [&log, activity] {
        log.Add("outer begins");
        // This Post does not queue: the inner action runs before it returns, which puts its entry
        // between "outer begins" and "outer ends". Were it queued, it would come after "outer
        // ends".
        Post(activity, [&log] { log.Add("inner on " + JavaThreadName()); });
        log.Add("outer ends");
    });
    Post(activity_, [&log] { log.Add("next"); });
    desktop::AndroidDevice::WaitUiIdle();

    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"outer begins", "inner on android-ui",
                                                       "outer ends", "next"}));
    // The outer run is listed before the inner one although the inner one finishes first, so runs
    // stand in the order in which they start.
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              (std::vector<desktop::UiRun>{
                  {"android-ui", false}, {"android-ui", true}, {"android-ui", false}}));
}

TEST_F(AndroidStandInsTest, AFailingQueuedActionIsRecordedAndTheQueueGoesOn) {
    Journal log;
    // The exception is thrown on the UI thread, inside the Runnable, so it cannot reach this test
    // as an exception. It has to be looked up in the device's list of uncaught failures.
    Post(activity_, [] { throw std::runtime_error("action broke"); });
    Post(activity_, [&log] { log.Add("after"); });
    desktop::AndroidDevice::WaitUiIdle();

    EXPECT_EQ(log.Entries(), std::vector<std::string>{"after"});
    const std::vector<std::string> failures = desktop::AndroidDevice::UncaughtFailures();
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(failures.size(), 1u);
    const std::string& uncaught = failures[0];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check: the record opens with the name of the thread that failed.
    EXPECT_EQ(uncaught.rfind("android-ui: ", 0), 0u) << uncaught;
    EXPECT_NE(uncaught.find("action broke"), std::string::npos) << uncaught;
}

TEST_F(AndroidStandInsTest, WaitIdleOnTheUiThreadIsRefused) {
    Journal log;
    Post(activity_, [&log] {
        try {
            JClassRef("com.storelayer.desktop.AndroidDevice").CallStatic("waitIdle");
            log.Add("returned");
        } catch (const JavaException& error) {
            log.Add(error.JavaClass());
        }
    });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(log.Entries(), std::vector<std::string>{"java.lang.IllegalStateException"});
}

// Android's runOnUiThread posts to the main looper whatever the activity's state: work posted
// around finish() still runs.
TEST_F(AndroidStandInsTest, AFinishedActivityStillRunsWhatIsPostedToIt) {
    Journal log;
    for (int i = 0; i < 3; ++i) Post(activity_, [&log, i] { log.Add(std::to_string(i)); });
    // Some of the three actions may already have run by now and others may still be queued. The
    // expected entries are the same either way.
    activity_.Call("finish");
    EXPECT_TRUE(activity_.Call<bool>("isFinishing"));
    Post(activity_, [&log] { log.Add("after finish on " + JavaThreadName()); });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"0", "1", "2", "after finish on android-ui"}));
}

// Android has one main looper: every activity's UI thread is the same thread, so posting from
// one activity's UI work to another runs at once, and either activity sees it as its UI thread.
TEST_F(AndroidStandInsTest, AllActivitiesShareOneUiThread) {
    Journal log;
    const JObjectRef first = activity_;
    // Made directly and not through StartActivity, so it shares the UI thread merely by being an
    // activity.
    const JObjectRef second = JObjectRef::New("android.app.Activity");
    // Captures nothing, so the same check can be copied into an action for the UI thread and also
    // be called on the game's thread at the end, where the answer must be no.
    const auto onMainLooper = [] {
        return JClassRef("android.os.Looper")
            .CallStatic<JObjectRef>("getMainLooper")
            .Call<bool>("isCurrentThread");
    };
    Post(second, [&log, first, onMainLooper] {
        log.Add(std::string("second's action; on the main looper: ") +
                (onMainLooper() ? "yes" : "no"));
        // Already on the shared UI thread, so the first activity's action runs inside the second's
        // and is logged before "second's action ends".
        Post(first, [&log] { log.Add("first's action on " + JavaThreadName()); });
        log.Add("second's action ends");
    });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"second's action; on the main looper: yes",
                                        "first's action on android-ui", "second's action ends"}));
    EXPECT_EQ(desktop::AndroidDevice::UiRuns(),
              (std::vector<desktop::UiRun>{{"android-ui", false}, {"android-ui", true}}));
    EXPECT_FALSE(onMainLooper());
}

TEST_F(AndroidStandInsTest, PackageManagerKnowsOnlyInstalledPackages) {
    const JObjectRef packageManager = activity_.Call<JObjectRef>("getPackageManager");
    // The name is read as an optional because a Java string may be null; value() throws on an
    // empty one, which fails the test before the name is used.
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
        // The exception's message is the bare package name, with nothing added around it.
        EXPECT_STREQ(error.what(), "com.example.absent");
    }
}

TEST_F(AndroidStandInsTest, ApplicationContextSharesTheActivityPackage) {
    const JObjectRef context = activity_.Call<JObjectRef>("getApplicationContext");
    // Compares the parent of the context's class, not the class itself: the object is an instance
    // of a direct subclass of android.app.Application.
    EXPECT_EQ(context.Call<JObjectRef>("getClass")
                  .Call<JObjectRef>("getSuperclass")
                  .Call<std::optional<std::string>>("getName"),
              "android.app.Application");
    EXPECT_EQ(context.Call<std::optional<std::string>>("getPackageName"),
              activity_.Call<std::optional<std::string>>("getPackageName"));
    // Asking the application context for its application context gives back the same Java object,
    // not merely an equal one.
    EXPECT_TRUE(context.Call<JObjectRef>("getApplicationContext").IsSameObject(context));
}

TEST_F(AndroidStandInsTest, SdkLevelDefaultsTo33AndTestsCanChangeIt) {
    // One class handle serves all the reads, so a level remembered from the first read would show
    // up as a stale value after SetSdkInt or Reset.
    const JClassRef version{"android.os.Build$VERSION"};
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 33);
    desktop::AndroidDevice::SetSdkInt(28);
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 28);
    desktop::AndroidDevice::Reset();
    EXPECT_EQ(version.GetStaticInt("SDK_INT"), 33);
}

TEST_F(AndroidStandInsTest, ResetFinishesTheCurrentActivityRunsWhatIsPostedAndForgetsTheRecords) {
    // Atomic because the UI thread writes it and the game's thread reads it.
    std::atomic<bool> ran{false};
    Post(activity_, [&ran] { ran = true; });
    // There is deliberately no WaitUiIdle before this: Reset itself must run what is queued before
    // it returns. Otherwise ran could still be false below, and the action could write to it after
    // the test had ended.
    desktop::AndroidDevice::Reset();
    EXPECT_TRUE(ran);
    // The action that Reset ran would itself count as a run, so an empty list shows that the
    // records are cleared after the queue has been drained.
    EXPECT_TRUE(desktop::AndroidDevice::UiRuns().empty());
    EXPECT_TRUE(activity_.Call<bool>("isFinishing"));
    EXPECT_TRUE(
        JClassRef("com.storelayer.host.HostActivity").GetStaticObject("currentActivity").IsNone());
    // The UI thread stays, with or without a current activity.
    Post(activity_, [] {});
    desktop::AndroidDevice::WaitUiIdle();
    // Exactly one run, the action posted after Reset; the earlier one is no longer counted.
    EXPECT_EQ(desktop::AndroidDevice::UiRuns().size(), 1u);
}

TEST_F(AndroidStandInsTest, RunOnUiThreadCanBeMadeToFailOnce) {
    // Arms a single failure. The first Post below uses it up, and the second goes through as
    // usual.
    desktop::AndroidDevice::FailNextRunOnUiThread("refused for the test");
    try {
        // The action reports a failure itself, so it would be noticed even if it ran later, during
        // the wait below.
        Post(activity_, [] { ADD_FAILURE() << "a refused action ran"; });
        ADD_FAILURE() << "runOnUiThread did not fail";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "java.lang.IllegalStateException");
        EXPECT_STREQ(error.what(), "refused for the test");
    }
    std::atomic<bool> ran{false};
    Post(activity_, [&ran] { ran = true; });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_TRUE(ran);
}

// As on Android, a toast is made only on a thread with a looper: the UI thread, not the game's.
TEST_F(AndroidStandInsTest, ToastNeedsTheUiThreadAndAContextAndRecordsWhatItShows) {
    const JClassRef toast{"android.widget.Toast"};
    EXPECT_EQ(toast.GetStaticInt("LENGTH_SHORT"), 0);
    EXPECT_EQ(toast.GetStaticInt("LENGTH_LONG"), 1);
    try {
        // The context and text are usable here, which leaves the calling thread as the reason for
        // the refusal.
        toast.CallStatic<JObjectRef>("makeText", {activity_, "off the UI thread", std::int32_t{0}});
        ADD_FAILURE() << "a toast was made off the UI thread";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "java.lang.RuntimeException");
        EXPECT_STREQ(error.what(), "Can't toast on a thread that has not called Looper.prepare()");
    }

    Journal log;
    const JObjectRef activity = activity_;
    Post(activity_, [&log, &toast, activity] {
        try {
            // An empty handle goes to Java as null. The thread is the right one this time, so the
            // missing context is what makeText refuses.
            toast.CallStatic<JObjectRef>("makeText", {JObjectRef{}, "text", std::int32_t{0}});
        } catch (const JavaException& error) {
            log.Add(error.JavaClass());
        }
        // The duration 1 is LENGTH_LONG, and it comes back in the record together with the text
        // and the thread that showed the toast.
        toast.CallStatic<JObjectRef>("makeText", {activity, "long one", std::int32_t{1}})
            .Call("show");
    });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(log.Entries(), std::vector<std::string>{"java.lang.NullPointerException"});
    EXPECT_EQ(desktop::AndroidDevice::Toasts(),
              (std::vector<desktop::ShownToast>{{"long one", 1, "android-ui"}}));
    // The NullPointerException was caught inside the action, so it never became an uncaught
    // failure of the UI thread.
    EXPECT_TRUE(desktop::AndroidDevice::UncaughtFailures().empty());
}

// Android's PackageManager has getPackageInfo(String, int) and (VersionedPackage, int): the
// stand-in too, so a call that only the desktop could resolve fails here, at the call.
TEST_F(AndroidStandInsTest, GetPackageInfoChoosesByTheArgumentsTypeAndRefusesAnUntypedNull) {
    const JObjectRef packageManager = activity_.Call<JObjectRef>("getPackageManager");
    const std::string name = activity_.Call<std::optional<std::string>>("getPackageName").value();
    const JObjectRef versioned =
        JObjectRef::New("android.content.pm.VersionedPackage", {name, std::int32_t{1}});
    // The first argument is a VersionedPackage object, which fits only that overload; the text in
    // the next call fits only the String one.
    EXPECT_EQ(packageManager.Call<JObjectRef>("getPackageInfo", {versioned, std::int32_t{0}})
                  .GetTextField("versionName"),
              "1.0.0");
    EXPECT_EQ(packageManager.Call<JObjectRef>("getPackageInfo", {name, std::int32_t{0}})
                  .GetTextField("packageName"),
              name);
    try {
        // A null fits both String and VersionedPackage, so the bridge will not choose for the
        // caller. It refuses with a message of its own that lists both candidates, before either
        // overload runs.
        packageManager.Call<JObjectRef>("getPackageInfo", {JObjectRef{}, std::int32_t{0}});
        ADD_FAILURE() << "a null package name chose an overload";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(),
                     "ambiguous call com.storelayer.desktop.DesktopPackageManager.getPackageInfo("
                     "null, int): candidates getPackageInfo(java.lang.String, int) getPackageInfo("
                     "android.content.pm.VersionedPackage, int); a null argument fits several of "
                     "them: pass a value of the wanted type, or call a method without that "
                     "overload");
    }
}

TEST_F(AndroidStandInsTest, NameNotFoundIsAnAndroidExceptionAndResourceIdsAreNotFound) {
    try {
        activity_.Call<JObjectRef>("getPackageManager")
            .Call<JObjectRef>("getPackageInfo", {"com.example.absent", std::int32_t{0}});
        ADD_FAILURE() << "an absent package was found";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "android.content.pm.PackageManager$NameNotFoundException");
    }
    // Reflection on a new instance gives the direct parent class, so a handler for
    // AndroidException catches a missing package as well.
    EXPECT_EQ(JClassRef("android.content.pm.PackageManager$NameNotFoundException")
                  .New()
                  .Call<JObjectRef>("getClass")
                  .Call<JObjectRef>("getSuperclass")
                  .Call<std::optional<std::string>>("getName"),
              "android.util.AndroidException");

    Journal log;
    const JObjectRef activity = activity_;
    Post(activity_, [&log, activity] {
        try {
            JClassRef("android.widget.Toast")
                .CallStatic<JObjectRef>("makeText", {activity, std::int32_t{5}, std::int32_t{0}});
        } catch (const JavaException& error) {
            log.Add(error.JavaClass() + ": " + error.what());
        }
    });
    desktop::AndroidDevice::WaitUiIdle();
    EXPECT_EQ(log.Entries(),
              std::vector<std::string>{"android.content.res.Resources$"
                                       "NotFoundException: String resource ID #0x5"});
}

TEST_F(AndroidStandInsTest, HandlerAndViewAreMadeAsOnAndroid) {
    // The game's thread has no looper: a handler for "this thread" cannot be made there.
    try {
        JObjectRef::New("android.os.Handler");
        ADD_FAILURE() << "a handler was made on a thread without a looper";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "java.lang.RuntimeException");
    }
    // The main looper can be fetched from this thread too, and a handler given it explicitly does
    // not depend on the looper of the thread that makes it.
    const JObjectRef mainLooper =
        JClassRef("android.os.Looper").CallStatic<JObjectRef>("getMainLooper");
    EXPECT_TRUE(JObjectRef::New("android.os.Handler", {mainLooper})
                    .Call<JObjectRef>("getLooper")
                    .IsSameObject(mainLooper));
    // View(Context, AttributeSet) is the only two-argument constructor: a null set fits it alone.
    const JObjectRef view = JObjectRef::New("android.view.View", {activity_, JObjectRef{}});
    EXPECT_TRUE(view.Call<JObjectRef>("getContext").IsSameObject(activity_));
}

// A game's activity declares the platform's methods again; what a phone resolves is the
// platform's method, which is what the check holds against Android's list.
TEST_F(AndroidStandInsTest, AnAppClassOverrideIsCheckedAsThePlatformMethodItOverrides) {
    // Source() gives the path of the bundled list, which is read again here to build a shortened
    // copy.
    std::ifstream file(desktop::BundledAndroidApiList().Source());
    std::string text;
    for (std::string line; std::getline(file, line);) {
        // The leading space and the empty parentheses limit the match to a method of exactly this
        // name without parameters. Its line is dropped for every class that declares it, so no
        // parent class can supply it either.
        if (line.find(" getPackageName();") == std::string::npos) text += line + "\n";
    }
    const desktop::AndroidApiList withoutPackageName =
        desktop::AndroidApiList::Parse(text, "the list without getPackageName");
    // Declared after the list it is given, and therefore destroyed before it, when the test ends.
    const desktop::ScopedApiList swap(withoutPackageName);
    const JObjectRef broken = JObjectRef::New("com.storelayer.tests.BrokenActivity");
    try {
        // The method is found on BrokenActivity but looked up as ContextWrapper's, which the
        // shortened list lacks, so it is refused without being called. The label given to Parse
        // ends up in the message, which tells the reader which list was used.
        broken.Call<std::optional<std::string>>("getPackageName");
        ADD_FAILURE() << "the override was called";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(),
                     "com.storelayer.tests.BrokenActivity.getPackageName(): "
                     "android.content.ContextWrapper.getPackageName() is not in Android's public "
                     "API (the list without getPackageName)");
    }
}

// --- The stand-ins against Android's API list ---------------------------------------------

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(AndroidStandInsTest, EveryStandInClassAndMemberIsAndroidsInAndroidsShape) {
    const std::string surface = desktop::DescribeStandIns();
    // The description reaches the stand-ins, the shapes that matter among them.
    for (const char* line : {
             "class\tandroid.app.Activity\t0\t0\tandroid.view.ContextThemeWrapper\t",
             "class\tandroid.content.pm.PackageManager\t0\t1\tjava.lang.Object\t",
             "class\tandroid.content.pm.PackageManager.NameNotFoundException\t0\t0\t"
             "android.util.AndroidException\t",
             "field\tandroid.os.Build.VERSION\tSDK_INT\tint\t1\t1",
             "method\tandroid.widget.Toast\tmakeText\tandroid.content.Context,int,int\t",
             "ctor\tandroid.os.Handler\tandroid.os.Looper,android.os.Handler.Callback\t",
         }) {
        EXPECT_TRUE(Contains(surface, line)) << line << "\nnot in:\n" << surface;
    }
    // An empty result means no refusals. The spot checks above matter for this: a description that
    // had lost its entries would have nothing to refuse and would pass here unnoticed.
    EXPECT_EQ(desktop::CheckStandIns(desktop::BundledAndroidApiList(), surface),
              std::vector<std::string>{});
}

// What the stand-ins once declared: each is refused, naming what Android has instead.
TEST_F(AndroidStandInsTest, TheStandInCheckRefusesWhatAndroidLacks) {
    // Each line is a tab-separated entry that starts with its kind and the class it belongs to. A
    // field ends with its type, a static flag and a final flag: SDK_INT with "1 0" is a static
    // int, where Android has a static final int. In a class entry the second flag stands for
    // abstract, followed by the superclass. A method has its parameters, its return type and then
    // its static flag.
    const struct {
        const char* line;
        // Only a part of the refusal, which may stand anywhere in it.
        const char* refusal;
    } cases[] = {
        {"method\tandroid.app.Activity\twaitIdle\t\tvoid\t0\t",
         "android.app.Activity.waitIdle() is not in Android's public API"},
        {"method\tandroid.content.pm.PackageManager\tinstallPackage\tjava.lang.String,java.lang."
         "String\tvoid\t0\tjava.lang.String,java.lang.String",
         "android.content.pm.PackageManager.installPackage(java.lang.String, java.lang.String) is "
         "not in Android's public API"},
        {"ctor\tandroid.app.Activity\tjava.lang.String,java.lang.String\tjava.lang.String,java."
         "lang.String",
         "constructor android.app.Activity(java.lang.String, java.lang.String) is not in"},
        {"field\tandroid.os.Build.VERSION\tDEFAULT_SDK_INT\tint\t1\t1",
         "field android.os.Build.VERSION.DEFAULT_SDK_INT is not in Android's public API"},
        {"field\tandroid.os.Build.VERSION\tSDK_INT\tint\t1\t0",
         "the desktop has static int, Android static final int"},
        {"class\tandroid.app.Activity\t0\t0\tandroid.content.Context\t",
         "Android's extends android.view.ContextThemeWrapper, the desktop's "
         "android.content.Context"},
        {"class\tandroid.content.pm.PackageManager\t0\t0\tjava.lang.Object\t",
         "class android.content.pm.PackageManager: Android's is abstract"},
        {"class\tandroid.content.pm.PackageManager.NameNotFoundException\t0\t0\tjava.lang."
         "Exception\t",
         "Android's extends android.util.AndroidException"},
        {"method\tandroid.widget.Toast\tmakeText\tandroid.content.Context,java.lang.CharSequence,"
         "int\tandroid.widget.Toast\t1\tandroid.content.Context,java.lang.CharSequence,int",
         "lack Android's makeText(android.content.Context, int, int)"},
        {"method\tandroid.widget.Toast\tmakeText\tandroid.content.Context,java.lang.CharSequence,"
         "int\tandroid.widget.Toast\t0\tandroid.content.Context,java.lang.CharSequence,int",
         "is not static on the desktop and static on Android"},
        {"ctor\tandroid.os.Handler\tandroid.os.Looper\tandroid.os.Looper",
         "lack Android's constructor android.os.Handler(android.os.Handler.Callback)"},
        {"class\tandroid.os.DesktopOnly\t0\t0\tjava.lang.Object\t",
         "class android.os.DesktopOnly is not in Android's public API"},
    };
    for (const auto& c : cases) {
        // Each line is checked as if it were the whole surface, so what it leaves out counts too.
        // With makeText(Context, CharSequence, int) alone, the check reports that the (Context,
        // int, int) overload is missing; without it, a null second argument would be ambiguous on
        // Android but not on the desktop.
        const std::vector<std::string> refusals =
            desktop::CheckStandIns(desktop::BundledAndroidApiList(), c.line);
        // Exactly one refusal per line, so a single mistake is not reported twice. The makeText
        // entry with static flag 0 is refused for the flag alone, not for the missing overload as
        // well.
        ASSERT_EQ(refusals.size(), 1u) << c.line;
        EXPECT_TRUE(Contains(refusals[0], c.refusal)) << refusals[0];
    }
}

}  // namespace
}  // namespace store::testing

/*
 * Drives the permission request with scripted dialog answers on a virtual clock, and checks what
 * is asked, when, and what the callback and IsPermissionGranted say afterwards. With nothing
 * missing the handler reports inside the call. Otherwise a task asks for the missing permissions
 * half a second apart and makes its final check one second after the last half-second wait, so n
 * refused permissions take 1.0 + 0.5 * n seconds. A separate fixture reads the Android API level
 * through a JVM.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/android/AndroidDevice.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/runtime/DesktopHost.h"
#include "storelayer/launch/OPermissionHandler.h"

namespace store {

// Gives the version test a way to call GetAndroidSDKVersion. It stands outside the unnamed
// namespace, so code elsewhere can name it as store::OPermissionHandlerAccess.
struct OPermissionHandlerAccess {
    static std::int32_t GetAndroidSDKVersion(OPermissionHandler& handler) {
        return handler.GetAndroidSDKVersion();
    }
};

namespace {

using desktop::DesktopHost;
using desktop::ScriptedPermissions;
using Answer = ScriptedPermissions::Answer;

const std::string kPhone = "android.permission.READ_PHONE_STATE";
const std::string kInstall = "android.permission.REQUEST_INSTALL_PACKAGES";
const std::string kTasks = "android.permission.GET_TASKS";
const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
const std::string kLocation = "android.permission.ACCESS_FINE_LOCATION";
// Granting these five is enough for the handler to open no dialog. A permission added to the
// handler's list belongs here too, or Missing would leave it ungranted in every test.
const std::vector<std::string> kAll = {kPhone, kInstall, kTasks, kStorage, kLocation};

// Virtual seconds per frame. The expected times are whole multiples of it, such as 1.5 s for 15
// frames; a length that does not divide them would shift the moments at which the task resumes.
constexpr double kFrame = 0.1;

// One run of a callback; `by` is the name given to Recorder, which tells overlapping requests
// apart.
struct Report {
    bool granted = false;
    std::string text;
    double at = 0;  // clock seconds when the callback ran
    std::string by;
};

class OPermissionHandlerTest : public ::testing::Test {
  protected:
    OPermissionHandlerTest() {
        auto& node = host.Runtime().CreateNode("Permissions");
        handler = host.Runtime().AddComponent<OPermissionHandler>(node, "OPermissionHandler");
        // The clock has moved before a test body begins, so the tests measure from a start value
        // of their own.
        host.Step(kFrame);
    }

    ScriptedPermissions& permissions() { return host.Permissions(); }
    double Now() { return host.Clock().ElapsedSeconds(); }
    void Run(double seconds) { host.RunFor(seconds, kFrame); }

    // Grants every permission of the list except `missing`; the player answers each dialog of
    // a missing one with `answer`.
    void Missing(const std::set<std::string>& missing, Answer answer) {
        // Only adds grants and scripts: a permission granted earlier stays granted even when
        // listed in `missing`, so a test that calls this again must revoke first.
        for (const auto& permission : kAll) {
            if (missing.count(permission) == 0) {
                permissions().Grant(permission);
            } else {
                permissions().Script(permission, answer);
            }
        }
    }

    // The returned callback writes into this fixture's reports and stamps the clock time at which
    // it runs, not the time of the request.
    Callback<bool, std::string> Recorder(std::string name = "callback") {
        return [this, name](bool granted, std::string text) {
            reports.push_back({granted, std::move(text), Now(), name});
        };
    }

    DesktopHost host;
    std::shared_ptr<OPermissionHandler> handler;
    std::vector<Report> reports;
};

TEST_F(OPermissionHandlerTest, AllGrantedReportsDuringTheCallWithoutADialog) {
    Missing({}, Answer::Grant);
    EXPECT_FALSE(handler->IsPermissionGranted());
    handler->RequestNecessaryPermissions(Recorder());
    ASSERT_EQ(reports.size(), 1u);  // before any frame
    EXPECT_TRUE(reports[0].granted);
    // This text comes with the immediate report only; a grant obtained through dialogs reports an
    // empty text.
    EXPECT_EQ(reports[0].text, "已获取必要权限");
    EXPECT_TRUE(handler->IsPermissionGranted());
    EXPECT_TRUE(permissions().Requests().empty());
    EXPECT_EQ(host.Runtime().RunningTasks(), 0u);
}

TEST_F(OPermissionHandlerTest, OneMissingOpensOneDialogAndChecksAboutOneAndAHalfSecondsLater) {
    Missing({kPhone}, Answer::Grant);
    const double start = Now();
    handler->RequestNecessaryPermissions(Recorder());
    // The dialog opens during the call; the task then waits.
    EXPECT_EQ(permissions().Dialogs(), std::vector<std::string>{kPhone});
    EXPECT_TRUE(reports.empty());
    // One frame short of the final check: 0.5 s after the dialog plus 1.0 s makes 1.5 s.
    Run(1.4);
    EXPECT_TRUE(reports.empty());
    Run(0.1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].at - start, 1.5);
    EXPECT_TRUE(reports[0].granted);
    EXPECT_EQ(reports[0].text, "");
    EXPECT_TRUE(handler->IsPermissionGranted());
    EXPECT_EQ(host.Runtime().RunningTasks(), 0u);
    // Running on shows that the task neither reports twice nor opens its dialog again.
    Run(3.0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(permissions().Dialogs().size(), 1u);
}

TEST_F(OPermissionHandlerTest, TwoMissingAreAskedHalfASecondApartAndBothGrantedReportTrue) {
    Missing({kInstall, kLocation}, Answer::Grant);
    // Replaces the immediate answer set by Missing. The 0.3 s delay is shorter than the 0.5 s
    // step, so the answer is in before the next dialog opens.
    permissions().Script(kInstall, Answer::Grant, 0.3);  // the player takes a moment
    const double start = Now();
    handler->RequestNecessaryPermissions(Recorder());
    Run(3.0);

    const auto requests = permissions().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].permission, kInstall);
    EXPECT_EQ(requests[1].permission, kLocation);
    // Compared in ticks, which avoids rounding from subtracting two times in seconds.
    EXPECT_EQ(requests[1].ticks - requests[0].ticks, desktop::SecondsToTicks(0.5));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].granted);
    EXPECT_EQ(reports[0].text, "");
    EXPECT_DOUBLE_EQ(reports[0].at - start, 2.0);  // two dialogs, then the second's wait
}

// The report names every permission of the list still missing at the final check, in list
// order, each on a line ending in a space and a line feed; lines 4 and 5 use short names.
TEST_F(OPermissionHandlerTest, RefusedPermissionsAreReportedInListOrder) {
    // The set sorts its names, so the order written in a case has no effect. ACCESS_FINE_LOCATION
    // sorts first, for example, yet its line is expected last, which shows that the order comes
    // from the handler's list.
    struct Case {
        std::set<std::string> refused;
        std::string report;
    };
    const std::vector<Case> cases = {
        {{kLocation}, "no :Permission.FineLocation \n"},
        {{kStorage, kPhone},
         "no :android.permission.READ_PHONE_STATE \nno :Permission.ExternalStorageWrite \n"},
        {{kLocation, kStorage, kTasks, kInstall, kPhone},
         "no :android.permission.READ_PHONE_STATE \n"
         "no :android.permission.REQUEST_INSTALL_PACKAGES \n"
         "no :android.permission.GET_TASKS \n"
         "no :Permission.ExternalStorageWrite \n"
         "no :Permission.FineLocation \n"},
    };
    // The cases run one after the other on this host (one host at a time), each from a
    // state of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        reports.clear();
        // Clears the grants of the case before, which Missing would leave in place.
        for (const auto& permission : kAll) permissions().Revoke(permission);
        Missing(c.refused, Answer::Refuse);
        // The dialog list grows over all cases, so each case counts only what it added.
        const std::size_t dialogsBefore = permissions().Dialogs().size();
        handler->RequestNecessaryPermissions(Recorder());
        // Just long enough for the final check: 1.5 s for one refusal, 2.0 s for two and 3.5 s for
        // five.
        Run(1.0 + 0.5 * static_cast<double>(c.refused.size()));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FALSE(reports[0].granted);
        EXPECT_EQ(reports[0].text, c.report);
        EXPECT_FALSE(handler->IsPermissionGranted());
        // Each refused permission was asked for once.
        EXPECT_EQ(permissions().Dialogs().size() - dialogsBefore, c.refused.size());
    }
}

TEST_F(OPermissionHandlerTest, APermissionGrantedWhileTheTaskWaitsIsNotAskedFor) {
    Missing({kPhone, kLocation}, Answer::Refuse);
    handler->RequestNecessaryPermissions(Recorder());
    // Both were missing when the call was made, and the phone dialog is already open. The task
    // looks at each permission again when its turn comes, so it skips the location.
    permissions().Grant(kLocation);  // granted elsewhere before the task reaches it
    Run(2.0);
    EXPECT_EQ(permissions().Dialogs(), std::vector<std::string>{kPhone});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "no :android.permission.READ_PHONE_STATE \n");
}

TEST_F(OPermissionHandlerTest, AnEmptyCallbackStillStoresTheResult) {
    Missing({}, Answer::Grant);
    handler->RequestNecessaryPermissions({});
    EXPECT_TRUE(handler->IsPermissionGranted());

    permissions().Revoke(kStorage);  // refused from now on
    handler->RequestNecessaryPermissions(Callback<bool, std::string>());
    // The result of the earlier request stands while a new one is under way; a caller that needs
    // the new one has to wait for the final check.
    EXPECT_TRUE(handler->IsPermissionGranted());  // until the task's final check
    Run(1.5);
    EXPECT_FALSE(handler->IsPermissionGranted());
    EXPECT_EQ(host.Runtime().RunningTasks(), 0u);
    EXPECT_EQ(host.Log().Count(LogLevel::Error), 0u);
}

// The second call does not cancel the first task, but its callback takes the place of the first
// one. Both tasks therefore report to "second", and "first" never runs.
TEST_F(OPermissionHandlerTest, OverlappingRequestsBothEndWithTheSecondCallsCallback) {
    Missing({kPhone}, Answer::Refuse);
    const double start = Now();
    handler->RequestNecessaryPermissions(Recorder("first"));
    Run(0.2);
    handler->RequestNecessaryPermissions(Recorder("second"));
    Run(3.0);

    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.by, "second");
        EXPECT_FALSE(report.granted);
        EXPECT_EQ(report.text, "no :android.permission.READ_PHONE_STATE \n");
    }
    EXPECT_DOUBLE_EQ(reports[0].at - start, 1.5);  // the first call's task
    // Measured from the first call: 0.2 s until the second call, then its own 1.5 s.
    EXPECT_DOUBLE_EQ(reports[1].at - start, 1.7);  // the second call's task
    // Each task asked for the permission still missing.
    EXPECT_EQ(permissions().Dialogs(), (std::vector<std::string>{kPhone, kPhone}));
}

class AndroidSdkVersionTest : public desktop::JvmTest {
  protected:
    void TearDown() override {
        // The API level is set through static functions and would outlast this fixture, so it is
        // put back for the tests that follow.
        desktop::AndroidDevice::Reset();
        JvmTest::TearDown();
    }
};

TEST_F(AndroidSdkVersionTest, ReadsTheDevicesApiLevelFromBuildVersion) {
    // No host or node is needed, since reading the version does not depend on the handler being
    // attached to a screen.
    OPermissionHandler handler;
    EXPECT_EQ(OPermissionHandlerAccess::GetAndroidSDKVersion(handler), 33);
    desktop::AndroidDevice::SetSdkInt(29);
    // The same handler sees the new level, so it must not cache the first answer.
    EXPECT_EQ(OPermissionHandlerAccess::GetAndroidSDKVersion(handler), 29);
}

}  // namespace
}  // namespace store

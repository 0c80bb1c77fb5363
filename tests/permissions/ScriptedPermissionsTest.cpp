/*
 * Drives the scripted permission service of a DesktopHost through the calls app code makes, and
 * checks what is granted and when. A script is set on the host's object, by JSON or by direct
 * calls, while requests and queries go through the global store::Permissions(), so both routes
 * must reach the same state. An answer with a delay arrives only as host.RunFor advances time, so
 * the order of asking, running and checking matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/runtime/DesktopHost.h"
#include "storelayer/platform/Services.h"

namespace store::desktop {
namespace {

const std::string kPhone = "android.permission.READ_PHONE_STATE";
const std::string kTasks = "android.permission.GET_TASKS";
const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
const std::string kLocation = "android.permission.ACCESS_FINE_LOCATION";

class ScriptedPermissionsTest : public ::testing::Test {
  protected:
    bool Granted(const std::string& permission) {
        return store::Permissions().IsGranted(permission);
    }
    void Ask(const std::string& permission) { store::Permissions().Request(permission); }

    DesktopHost host;
    // Bound to a member of host, so it must stay declared after it: members are initialised in
    // declaration order.
    ScriptedPermissions& permissions = host.Permissions();
};

TEST_F(ScriptedPermissionsTest, AScenarioGrantsRefusesAndAnswersLater) {
    permissions.Configure(nlohmann::json::parse(R"({
        "granted": ["android.permission.GET_TASKS"],
        "answers": {"android.permission.READ_PHONE_STATE": "grant",
                    "android.permission.ACCESS_FINE_LOCATION": {"answer": "refuse"},
                    "android.permission.WRITE_EXTERNAL_STORAGE": {"answer": "grant", "after": 0.3}}
    })"));
    EXPECT_TRUE(Granted(kTasks));
    EXPECT_FALSE(Granted(kPhone));

    Ask(kPhone);
    EXPECT_TRUE(Granted(kPhone));
    Ask(kLocation);
    EXPECT_FALSE(Granted(kLocation));
    Ask(kStorage);
    // The delay is 0.3: after 0.2 the answer is still pending, and the next 0.1 brings the total
    // to 0.3 and the grant.
    host.RunFor(0.2, 0.1);
    EXPECT_FALSE(Granted(kStorage));
    host.RunFor(0.1, 0.1);
    EXPECT_TRUE(Granted(kStorage));
    // Unscripted: refused.
    Ask("android.permission.CAMERA");
    EXPECT_FALSE(Granted("android.permission.CAMERA"));
}

TEST_F(ScriptedPermissionsTest, TheDefaultAnswerServesPermissionsWithoutAScriptOfTheirOwn) {
    permissions.Configure(nlohmann::json::parse(R"({
        "answers": {"android.permission.ACCESS_FINE_LOCATION": "refuse"},
        "default": {"answer": "grant", "after": 0.5}})"));
    Ask(kPhone);
    Ask(kLocation);
    // The default's delay of 0.5 applies here too, so nothing is granted until time runs.
    EXPECT_FALSE(Granted(kPhone));
    host.RunFor(0.5, 0.1);
    EXPECT_TRUE(Granted(kPhone));
    // A permission's own script wins over the default, which would have granted this one by now.
    EXPECT_FALSE(Granted(kLocation));
}

TEST_F(ScriptedPermissionsTest, AskingForAGrantedPermissionOpensNoDialog) {
    permissions.Grant(kTasks);
    permissions.Script(kPhone, ScriptedPermissions::Answer::Grant);
    Ask(kTasks);
    Ask(kPhone);
    Ask(kPhone);  // granted by the first dialog
    EXPECT_EQ(permissions.RequestedPermissions(),
              (std::vector<std::string>{kTasks, kPhone, kPhone}));
    // Every request is recorded, but only the one made while its permission was not granted opens
    // a dialog: three requests, one dialog.
    EXPECT_EQ(permissions.Dialogs(), std::vector<std::string>{kPhone});
}

TEST_F(ScriptedPermissionsTest, RevokeDropsAGrantAndAnAnswerStillToCome) {
    permissions.Script(kStorage, ScriptedPermissions::Answer::Grant, 1.0);
    Ask(kStorage);
    permissions.Revoke(kStorage);
    // Runs past the 1.0 delay, so a grant left pending by the revoke would show.
    host.RunFor(2.0, 0.1);
    EXPECT_FALSE(Granted(kStorage));
}

TEST_F(ScriptedPermissionsTest, BadDataNamesTheCulpritAndChangesNothing) {
    // Each pair holds a well-formed JSON text that must be rejected and a fragment the error
    // message must contain.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"granted": ["android.permission.GET_TASKS"], "answer": {}})", "\"answer\""},
        {R"({"granted": "android.permission.GET_TASKS"})", "\"granted\""},
        {R"({"granted": [7]})", "7"},
        {R"({"granted": ["android.permission.GET_TASKS"],
             "answers": {"android.permission.READ_PHONE_STATE": "allow"}})",
         "\"allow\""},
        {R"({"answers": {"android.permission.READ_PHONE_STATE": {"after": 1}}})", "no \"answer\""},
        {R"({"answers": {"android.permission.READ_PHONE_STATE":
             {"answer": "grant", "after": -1}}})",
         "\"after\""},
        {R"({"answers": {"android.permission.READ_PHONE_STATE":
             {"answer": "grant", "delay": 1}}})",
         "\"delay\""},
        {R"({"default": "maybe"})", "\"maybe\""},
        {R"(["grant"])", "object"},
    };
    for (const auto& [text, culprit] : cases) {
        SCOPED_TRACE(text);
        try {
            permissions.Configure(nlohmann::json::parse(text));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(culprit), std::string::npos) << e.what();
        }
    }
    // All cases share one permissions object, and some put a valid grant or answer beside the bad
    // part, so anything applied before the error would surface here.
    EXPECT_FALSE(Granted(kTasks));
    Ask(kPhone);
    EXPECT_FALSE(Granted(kPhone));
}

}  // namespace
}  // namespace store::desktop

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storelayer/platform/Callback.h"
#include "storelayer/platform/Component.h"
#include "storelayer/platform/StepTask.h"

namespace store {

// Asks the player, one after the other, for the Android runtime permissions the game needs,
// and reports what is still missing. The dialogs are not awaited: a stepwise task asks for
// each missing permission with a short pause after each dialog, waits a moment longer, then
// checks all of them once more and reports to the callback of the most recent request.
// Main loop thread only.
class OPermissionHandler final : public Component {
  public:
    struct Permission {
        std::string_view name;
        // The line reported while it is missing; ends in a space and a line feed.
        std::string_view missingLine;
    };
    static constexpr std::array<Permission, 5> kPermissions{{
        {"android.permission.READ_PHONE_STATE", "no :android.permission.READ_PHONE_STATE \n"},
        {"android.permission.REQUEST_INSTALL_PACKAGES",
         "no :android.permission.REQUEST_INSTALL_PACKAGES \n"},
        {"android.permission.GET_TASKS", "no :android.permission.GET_TASKS \n"},
        {"android.permission.WRITE_EXTERNAL_STORAGE", "no :Permission.ExternalStorageWrite \n"},
        {"android.permission.ACCESS_FINE_LOCATION", "no :Permission.FineLocation \n"},
    }};
    static constexpr std::string_view kAllGranted = "已获取必要权限";
    static constexpr double kPauseAfterDialog = 0.5;
    static constexpr double kPauseBeforeCheck = 1.0;

    // Whether the last completed request found every permission granted.
    bool IsPermissionGranted() const { return isPermissionGranted; }

    // Requests whatever is missing and reports (all granted, the missing lines) to `callback`,
    // which may be empty. With nothing missing it reports at once, during this call.
    void RequestNecessaryPermissions(Callback<bool, std::string> callback);

  private:
    friend struct OPermissionHandlerAccess;  // tests

    StepTask RequestPermissions(std::vector<std::string> permissions);
    void CheckFinalPermissionStatus();
    // The device's API level ("SDK_INT" of android.os.Build$VERSION). Java failures reach the
    // caller, the class handle released first.
    std::int32_t GetAndroidSDKVersion();

    bool isPermissionGranted = false;
    Callback<bool, std::string> permissionCallback;
};

}  // namespace store

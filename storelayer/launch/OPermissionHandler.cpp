/*
 * Works out which listed permissions are absent, requests them in a paused task and reports
 * through a stored callback. With nothing absent it answers directly and starts no task.
 * Overlapping requests share that one callback, so an earlier task also reports to the latest one.
 */
#include "storelayer/launch/OPermissionHandler.h"

#include <utility>

#include "storelayer/platform/Services.h"
#include "storelayer/platform/java/JClassRef.h"

namespace store {

void OPermissionHandler::RequestNecessaryPermissions(Callback<bool, std::string> callback) {
    permissionCallback = callback;
    std::vector<std::string> missing;
    for (const Permission& permission : kPermissions) {
        std::string name(permission.name);
        if (!Permissions().IsGranted(name)) missing.push_back(std::move(name));
    }
    if (!missing.empty()) {
        StartTask(RequestPermissions(std::move(missing)));
        return;
    }
    isPermissionGranted = true;
    if (callback) callback(true, std::string(kAllGranted));
}

// The list is taken by value because the task goes on after its starter returns.
StepTask OPermissionHandler::RequestPermissions(std::vector<std::string> permissions) {
    for (const std::string& permission : permissions) {
        // Asked again: the player may have answered an earlier dialog meanwhile.
        if (Permissions().IsGranted(permission)) continue;
        Permissions().Request(permission);
        co_await Pause{kPauseAfterDialog};
    }
    // Two dialogs give pauses of 0.5 + 0.5 + 1.0, so 2.0 in total before the check.
    co_await Pause{kPauseBeforeCheck};
    CheckFinalPermissionStatus();
}

void OPermissionHandler::CheckFinalPermissionStatus() {
    std::string report;
    bool allGranted = true;
    for (const Permission& permission : kPermissions) {
        if (Permissions().IsGranted(std::string(permission.name))) continue;
        allGranted = false;
        report.append(permission.missingLine);
    }
    isPermissionGranted = allGranted;
    // The callback of the most recent request, whichever request's task this is.
    const Callback<bool, std::string> callback = permissionCallback;
    // Calling a copy lets the handler start a new request, which overwrites permissionCallback
    // while this call is still running.
    if (callback) callback(allGranted, report);
}

std::int32_t OPermissionHandler::GetAndroidSDKVersion() {
    const JClassRef version("android.os.Build$VERSION");
    return version.GetStaticInt("SDK_INT");
}

}  // namespace store

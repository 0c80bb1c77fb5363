#pragma once

#include <functional>
#include <string>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// The one hop to the Android UI thread, for the manager and the ad units alike: `action`
// goes to `activity`'s "runOnUiThread" as a Runnable. A failure of any kind inside the action
// is logged there as one error line, `failurePrefix` followed by its message, and goes no
// further: an exception escaping a runnable on the UI thread ends the app on Android. A
// failure to post (no activity, "runOnUiThread" throwing) reaches the caller, and then
// nothing is posted. Safe from any thread the bridge accepts.
void PostToUiThread(const JObjectRef& activity, std::string failurePrefix,
                    std::function<void()> action);

}  // namespace store

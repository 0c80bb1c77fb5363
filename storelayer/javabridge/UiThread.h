#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JRunnable.h"

namespace store {

namespace detail {
[[noreturn]] void ThrowNoActivity();
void PostRunnable(const JObjectRef& activity, const std::shared_ptr<JRunnable>& runnable);
}  // namespace detail

// The one hop to the Android UI thread, for the manager and the ad units alike: `action`
// goes to `activity`'s "runOnUiThread" as a Runnable. A failure of any kind inside the action
// is logged there as one error line, `failurePrefix` followed by its message, and goes no
// further: an exception escaping a runnable on the UI thread ends the app on Android. A
// failure to post (no activity, "runOnUiThread" throwing) reaches the caller, and then
// nothing is posted. Safe from any thread the bridge accepts.
void PostToUiThread(const JObjectRef& activity, std::string failurePrefix,
                    std::function<void()> action);

// The same for a failure prefix that lives as long as the program (a literal or a static
// string): the prefix is not copied and the action is stored in the runnable as it is.
template <class Action>
void PostToUiThreadWithConstantPrefix(const JObjectRef& activity, std::string_view failurePrefix,
                                      Action action) {
    if (activity.IsNone()) detail::ThrowNoActivity();
    detail::PostRunnable(activity, JRunnable::Make([failurePrefix, action = std::move(action)] {
                             LoggingFailure(failurePrefix, action);
                         }));
}

}  // namespace store

/*
 * Wraps an action in a Java runnable and hands it to the activity, refusing an empty activity
 * before any runnable is made.
 */
#include "storelayer/javabridge/UiThread.h"

#include <utility>

#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/JavaError.h"

namespace store {

namespace detail {

void ThrowNoActivity() {
    throw JavaError("CurrentActivity is null");
}

void PostRunnable(const JObjectRef& activity, const std::shared_ptr<JRunnable>& runnable) {
    activity.Call<void>("runOnUiThread", {JArg(runnable)});
}

}  // namespace detail

void PostToUiThread(const JObjectRef& activity, std::string failurePrefix,
                    std::function<void()> action) {
    if (activity.IsNone()) detail::ThrowNoActivity();
    // Prefix and action are moved into the runnable, because this call may return before the UI
    // thread runs it.
    detail::PostRunnable(
        activity, JRunnable::Make([prefix = std::move(failurePrefix), action = std::move(action)] {
            LoggingFailure(prefix, action);
        }));
}

}  // namespace store

/*
 * Wraps an action in a Java Runnable that logs its own failure, and hands it to the activity's
 * runOnUiThread.
 */
#include "storelayer/javabridge/UiThread.h"

#include <utility>

#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/JavaError.h"

namespace store {

void PostToUiThread(const JObjectRef& activity, std::string failurePrefix,
                    std::function<void()> action) {
    // Checked before the runnable is made, so a missing activity reaches the caller with this
    // message.
    if (activity.IsNone()) throw JavaError("CurrentActivity is null");
    const JArgs args{
        JRunnable::Make([prefix = std::move(failurePrefix), action = std::move(action)] {
            LoggingFailure(prefix, action);
        })};
    activity.Call<void>("runOnUiThread", args);
}

}  // namespace store

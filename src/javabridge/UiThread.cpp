#include "javabridge/UiThread.h"

#include <utility>

#include "platform/FailureLog.h"
#include "platform/java/JArg.h"
#include "platform/java/JRunnable.h"
#include "platform/java/JavaError.h"

namespace store {

void PostToUiThread(const JObjectRef& activity, std::string failurePrefix,
                    std::function<void()> action) {
    if (activity.IsNone()) throw JavaError("CurrentActivity is null");
    const JArgs args{
        JRunnable::Make([prefix = std::move(failurePrefix), action = std::move(action)] {
            LoggingFailure(prefix, action);
        })};
    activity.Call<void>("runOnUiThread", args);
}

}  // namespace store

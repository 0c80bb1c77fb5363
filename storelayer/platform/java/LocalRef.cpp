/*
 * Pushes and pops JNI local frames so that each successful push is matched by one pop, early or at
 * scope end.
 */
#include "storelayer/platform/java/LocalRef.h"

#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"

namespace store::java::detail {

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    // Throwing here skips the destructor, so no unpushed frame is popped.
    if (env->PushLocalFrame(capacity) != 0) {
        ThrowIfPending(env);
        throw JavaError("cannot reserve local references");
    }
}

jobject LocalFrame::PopKeeping(jobject result) noexcept {
    popped_ = true;
    return env_->PopLocalFrame(result);
}

}  // namespace store::java::detail

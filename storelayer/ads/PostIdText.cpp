/*
 * Converts the id to its Java string under call_once, which makes concurrent callers wait and
 * stays unset after a throw.
 */
#include "storelayer/ads/PostIdText.h"

#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniStrings.h"

namespace store {

const JObjectRef& PostIdText::Java() const {
    std::call_once(made_, [this] {
        JNIEnv* env = java::Env();
        java_ = JObjectRef::FromLocal(env, java::detail::ToJavaString(env, text_));
    });
    return java_;
}

}  // namespace store

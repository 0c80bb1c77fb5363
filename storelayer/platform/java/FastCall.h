#pragma once

// Bridge internals: by-name calls, the quick way first.

#include <jni.h>

#include <string_view>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"

namespace store::java::detail {

// Calls the method `name` chosen for the arguments (see Invoke) and converts its result into
// R. A call of up to eight primitive, text, object or class arguments whose method has been
// chosen before (and needs no boxing) is looked up in this thread's front of the method cache
// and called in one go; any other takes the general way. A Java exception is rethrown as
// JavaException. The arguments come by reference: a view passed by value would go on the stack as
// two words and be loaded as one, which stalls the load.
template <class R>
R CallByName(JNIEnv* env, CallType type, const ClassInfo& info, jobject target,
             std::string_view name, const JArgView& args);

}  // namespace store::java::detail

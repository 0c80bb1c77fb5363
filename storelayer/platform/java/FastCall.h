#pragma once

// Bridge internals: by-name calls, the quick way first.

#include <jni.h>

#include <string_view>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"

namespace store::java::detail {

// The static method `name` of the class chosen for the arguments (see Invoke), its result
// converted into R; and a new object by the constructor chosen for them. A call of up to eight
// primitive, text, object or class arguments whose method has been chosen before (and needs no
// boxing) is looked up in this thread's front of the method cache and called in one go; any
// other takes the general way. A Java exception is rethrown as JavaException. The arguments
// come by reference: a view passed by value would go on the stack as two words and be loaded
// as one, which stalls the load. (Instance calls are JObjectRef::Call, made the same way.)
template <class R>
R CallStaticByName(JNIEnv* env, const ClassInfo& info, std::string_view name, const JArgView& args);
JObjectRef NewByName(JNIEnv* env, const ClassInfo& info, const JArgView& args);

}  // namespace store::java::detail

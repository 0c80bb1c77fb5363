#pragma once

#include <jni.h>

#include <memory>
#include <string_view>

#include "storelayer/platform/java/CallTypes.h"

namespace store::java::detail {

// Chooses the method (or constructor) of `cls` named `name` that fits the arguments, through
// reflection. `refs[i]` is the Java object argument i passes (null for primitives and nulls).
//
// Rules, close to Java's: a method applies when every argument fits its parameter. First
// without boxing: int fits int, long, float, double; long fits long, float, double; float fits
// float, double; double fits double; boolean fits boolean; text fits String and its
// supertypes; an object, class, proxy, runnable or int[] fits a parameter its run-time class
// is assignable to, and a null fits any reference parameter. Only when no method applies
// that way, primitives may also be boxed (int to Integer, Number, Object, ...). Of the
// applicable methods the most specific is chosen (each parameter a subtype of, or a primitive
// widening to, the other's); none or several most specific is an error naming the class, the
// method and the argument kinds. Variable arity methods are not expanded. The declared result
// type must yield the expected kind, else the result is a miss as well.
std::unique_ptr<Resolution> Resolve(JNIEnv* env, CallType type, jclass cls, std::string_view name,
                                    JArgView args, const jobject* refs, Kind result);

}  // namespace store::java::detail

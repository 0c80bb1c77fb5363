#pragma once

// A JNI checker with Android's CheckJNI rules for the desktop JVM, which checks less (HotSpot's
// -Xcheck:jni lets a CallObjectMethod on an int method pass). Installed, it hands the bridge's
// code (every environment the bridge obtains, and the natives Java calls) an interposed JNI
// function table; Java's own native code keeps the JVM's. A call that breaks a rule ends the
// process with "JNI DETECTED ERROR IN APPLICATION: ..." naming the rule, the JNI function and
// the method or field, as Android does:
//   - Call<Type>Method, CallStatic<Type>Method, CallNonvirtual<Type>Method (and their V and A
//     forms) whose <Type> is not the method's return type; a static call on an instance method
//     id or the reverse; NewObject with a method that is not a constructor;
//   - a receiver that is not an instance of the method's (or field's) declaring class, a class
//     that is not the declaring class or a subclass; an object argument whose class does not
//     fit its parameter (read from the method's signature); a field get or set of the wrong
//     type or staticness, or an object value that does not fit the field;
//   - a JNI call with an exception pending other than the ones JNI allows then
//     (ExceptionCheck, ExceptionOccurred, ExceptionClear, ExceptionDescribe, the Delete*Ref and
//     Release* calls, PopLocalFrame, MonitorExit); any call inside a Get*Critical region but
//     the critical ones;
//   - a local reference used on another thread, after DeleteLocalRef, or after its native
//     frame ended; more than 512 live local references in one native frame (the old Android
//     limit); deleting a reference as another kind or twice;
//   - a jclass where an object is wanted and an object where a jclass is wanted; a weak global
//     reference used without promotion (NewLocalRef, NewGlobalRef; IsSameObject may compare it);
//   - a JNIEnv used on another thread than its own.
// HotSpot's warning for a call made without checking the exception of a call into Java, which
// the checker's own ExceptionCheck would hide, is kept: it goes to the JVM's output.

#include <jni.h>

namespace store::desktop {

class JniChecker {
  public:
    // Installs the checker for the bridge, with the environment of the thread that created the
    // JVM; before the bridge binds. Once per process.
    static void Install(JNIEnv* env);
    static bool Installed();
};

}  // namespace store::desktop

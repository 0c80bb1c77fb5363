/*
 * Breaks JNI rules on purpose and checks that the process ends with a message naming the rule,
 * then makes similar but permitted calls and expects them to pass. Each entry of kCases pairs a
 * function that breaks one rule with a part of the fatal message, and one parameterized test runs
 * them all. The entries get their classes, objects and ids from Targets, whose handles must stay
 * alive while the raw references are in use. The last test covers a rule that gives a warning
 * instead, which it reads from the captured output of the JVM.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/Java.h"

// Each rule of the JNI checker, broken once in a child process (a death test), which must end
// with the checker's message; and the uses those rules allow, which must pass.

namespace store {
namespace {

using ::testing::HasSubstr;

constexpr const char* kRules = "com/storelayer/test/JniRules";
// The dotted form is the one JClassRef takes and the one the checker's messages print.
constexpr const char* kRulesName = "com.storelayer.test.JniRules";

// What the cases work on: the test class, an instance of it and a few other objects, all as
// global references of the bridge.
struct Targets {
    JClassRef rules{kRulesName};
    JObjectRef object = JObjectRef::New(kRulesName);
    JObjectRef integer = JClassRef("java.lang.Integer").CallStatic<JObjectRef>("valueOf", {7});
    JClassRef stringClass{"java.lang.String"};

    // The raw reference still belongs to the handle. It is a global one, so it is valid on any
    // thread, but only as long as this object lives.
    jclass Class() const { return rules.Get(); }
    jobject Object() const { return object.Get(); }
    // The signature gives the parameter types in parentheses and then the return type, so "(I)I"
    // takes an int and returns one. If nothing matches, JNI returns a null id and leaves an
    // exception pending.
    jmethodID Method(JNIEnv* env, const char* name, const char* signature) const {
        return env->GetMethodID(Class(), name, signature);
    }
    // Static and instance ids come from different lookups but have the same C++ type, so the
    // compiler accepts one in place of the other. Several cases rely on that.
    jmethodID Static(JNIEnv* env, const char* name, const char* signature) const {
        return env->GetStaticMethodID(Class(), name, signature);
    }
    jfieldID Field(JNIEnv* env, const char* name, const char* signature) const {
        return env->GetFieldID(Class(), name, signature);
    }
    jfieldID StaticField(JNIEnv* env, const char* name, const char* signature) const {
        return env->GetStaticFieldID(Class(), name, signature);
    }
};

// The V forms, through a va_list as JNI's own variadic functions pass it.
jobject CallObjectV(JNIEnv* env, jobject obj, jmethodID id, ...) {
    va_list args;
    // The Java arguments start after id. Nothing converts them, so their C types must already
    // match the method's signature.
    va_start(args, id);
    jobject result = env->CallObjectMethodV(obj, id, args);
    va_end(args);
    return result;
}
jint CallStaticIntV(JNIEnv* env, jclass cls, jmethodID id, ...) {
    va_list args;
    va_start(args, id);
    const jint result = env->CallStaticIntMethodV(cls, id, args);
    va_end(args);
    return result;
}

// Makes `count` live locals inside a native method Java calls (a runnable's), which starts
// with none of its own.
void LocalsInANativeFrame(int count) {
    auto runnable = JRunnable::Make([count] {
        // Fetched inside the runnable, because a JNIEnv belongs to the thread that runs it.
        JNIEnv* env = java::Env();
        env->EnsureLocalCapacity(count);  // HotSpot warns past its default capacity otherwise
        // The references are left undeleted on purpose, so that all of them are live at once. The
        // JVM frees them when the native method returns.
        for (int i = 0; i < count; ++i) env->NewStringUTF("live");
    });
    const JObjectRef thrown = JClassRef("com.storelayer.test.Thrower")
                                  .CallStatic<JObjectRef>("callCatching", {runnable->JavaObject()});
    // An empty handle means that the runnable ended without an exception.
    EXPECT_FALSE(thrown);
}

// A named way to break one rule. The provoke function is expected not to return, since the checker
// ends the process inside it.
struct RuleCase {
    const char* name;
    std::function<void(JNIEnv*, const Targets&)> provoke;
    const char* message;  // what the checker's fatal message must say
};

// gtest builds the test's name from this, so a case name must be unique and made of letters,
// digits and underscores only.
std::string Name(const ::testing::TestParamInfo<RuleCase>& info) {
    return info.param.name;
}

// gtest finds this function through the namespace of RuleCase and prints the case name. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

// The array is built during static initialization, before a JVM is running. Its entries therefore
// hold only functions and literals, and touch Java when a test calls them.
const RuleCase kCases[] = {
    {"ReturnTypeOfCallObjectMethod",
     [](JNIEnv* env, const Targets& t) {
         // Goes through the function table because the C++ member CallObjectMethod forwards to the
         // V form. Called as a member, it would be reported as CallObjectMethodV and this entry of
         // the table would go untested. Other cases use env->functions for the same reason.
         env->functions->CallObjectMethod(env, t.Object(), t.Method(env, "size", "()I"));
     },
     "the return type of CallObjectMethod does not match int "
     "com.storelayer.test.JniRules.size()I\n    in call to CallObjectMethod"},
    {"ReturnTypeOfTheVForm",
     [](JNIEnv* env, const Targets& t) {
         CallObjectV(env, t.Object(), t.Method(env, "size", "()I"));
     },
     "the return type of CallObjectMethodV does not match int"},
    {"ReturnTypeOfTheAFormOfAStaticCall",
     [](JNIEnv* env, const Targets& t) {
         jvalue args[1];
         // The argument is correct, so the return type is the only thing wrong with this call.
         args[0].i = 2;
         env->CallStaticObjectMethodA(t.Class(), t.Static(env, "twice", "(I)I"), args);
     },
     "the return type of CallStaticObjectMethodA does not match int "
     "com.storelayer.test.JniRules.twice(I)I"},
    {"ReturnTypeOfANonvirtualCall",
     [](JNIEnv* env, const Targets& t) {
         env->functions->CallNonvirtualBooleanMethod(env, t.Object(), t.Class(),
                                                     t.Method(env, "size", "()I"));
     },
     "the return type of CallNonvirtualBooleanMethod does not match int"},
    {"ReturnTypeOfAnIdFromFromReflectedMethod",
     [](JNIEnv* env, const Targets& t) {
         // The reflected method, as Java's getMethod gives it: its id is recorded where it is
         // obtained, by FromReflectedMethod.
         jclass classClass = env->FindClass("java/lang/Class");
         jmethodID getMethod =
             env->GetMethodID(classClass, "getMethod",
                              "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
         jstring name = env->NewStringUTF("size");
         // The class is the receiver here, since a jclass is itself an object of type
         // java.lang.Class. The null stands for an empty list of parameter types.
         jobject method = env->CallObjectMethod(t.Class(), getMethod, name, nullptr);
         // If getMethod threw, returning early lets the child process survive, and the death test
         // then fails instead of matching some other message.
         if (env->ExceptionCheck()) return;
         env->functions->CallLongMethod(env, t.Object(), env->FromReflectedMethod(method));
     },
     "the return type of CallLongMethod does not match int com.storelayer.test.JniRules.size()I"},
    {"StaticCallOnAnInstanceMethod",
     [](JNIEnv* env, const Targets& t) {
         env->functions->CallStaticIntMethod(env, t.Class(), t.Method(env, "size", "()I"));
     },
     "CallStaticIntMethod on instance method com.storelayer.test.JniRules.size()I: a static "
     "call on an instance method id"},
    {"InstanceCallOnAStaticMethod",
     [](JNIEnv* env, const Targets& t) {
         // The argument list fits twice, so only the use of a static id in an instance call is
         // wrong.
         env->functions->CallIntMethod(env, t.Object(), t.Static(env, "twice", "(I)I"), 1);
     },
     "CallIntMethod on static method com.storelayer.test.JniRules.twice(I)I: an instance call "
     "on a static method id"},
    {"NewObjectWithAMethodThatIsNoConstructor",
     [](JNIEnv* env, const Targets& t) {
         env->functions->NewObject(env, t.Class(), t.Method(env, "size", "()I"));
     },
     "NewObject with com.storelayer.test.JniRules.size()I, which is not a constructor"},
    {"ReceiverOfAnotherClass",
     [](JNIEnv* env, const Targets& t) {
         // The id is valid and the object is valid, but an Integer has no such method. JNI itself
         // does not compare the two.
         env->functions->CallIntMethod(env, t.integer.Get(), t.Method(env, "size", "()I"));
     },
     "the object, an instance of java.lang.Integer, is not an instance of "
     "com.storelayer.test.JniRules, the declaring class of method "
     "com.storelayer.test.JniRules.size()I\n    in call to CallIntMethod"},
    {"ClassOfAStaticCallThatDoesNotDeclareTheMethod",
     [](JNIEnv* env, const Targets& t) {
         // The id comes from the right class, and only the class passed beside it is a stranger.
         env->CallStaticIntMethod(t.stringClass.Get(), t.Static(env, "twice", "(I)I"), 1);
     },
     "the class java.lang.String is not com.storelayer.test.JniRules or a subclass of it"},
    {"ArgumentOfAnotherClass",
     [](JNIEnv* env, const Targets& t) {
         // Variadic arguments carry no type, so the mismatch can be found only at run time, by
         // comparing the object's class with the method's signature.
         env->functions->CallObjectMethod(
             env, t.Object(), t.Method(env, "echo", "(Ljava/lang/String;)Ljava/lang/String;"),
             t.integer.Get());
     },
     "argument 1 of com.storelayer.test.JniRules.echo(Ljava/lang/String;)Ljava/lang/String; is "
     "an instance of java.lang.Integer, which does not fit the parameter type java.lang.String"
     "\n    in call to CallObjectMethod"},
    {"ArgumentOfAnotherClassInTheAForm",
     [](JNIEnv* env, const Targets& t) {
         // The first argument fits and the second does not, so the message must say argument 2:
         // the count starts at 1 and leaves out the receiver or class.
         jvalue args[2];
         args[0].l = env->NewStringUTF("a");
         args[1].l = env->NewStringUTF("b");
         env->CallStaticObjectMethodA(
             t.Class(),
             t.Static(env, "join", "(Ljava/lang/String;Ljava/lang/Integer;)Ljava/lang/String;"),
             args);
     },
     "argument 2 of com.storelayer.test.JniRules.join(Ljava/lang/String;Ljava/lang/Integer;)"
     "Ljava/lang/String; is an instance of java.lang.String, which does not fit the parameter "
     "type java.lang.Integer\n    in call to CallStaticObjectMethodA"},
    {"ArgumentOfAnotherClassInTheVForm",
     [](JNIEnv* env, const Targets& t) {
         CallObjectV(env, t.Object(),
                     t.Method(env, "echo", "(Ljava/lang/String;)Ljava/lang/String;"), t.Class());
     },
     "argument 1 of com.storelayer.test.JniRules.echo(Ljava/lang/String;)Ljava/lang/String; is "
     "a jclass (com.storelayer.test.JniRules), which does not fit the parameter type "
     "java.lang.String\n    in call to CallObjectMethodV"},
    {"FieldOfAnotherType",
     [](JNIEnv* env, const Targets& t) {
         // An id does not carry the field's type in C++, so reading an int field as an object
         // compiles.
         env->GetObjectField(t.Object(), t.Field(env, "count", "I"));
     },
     "the field type of int com.storelayer.test.JniRules.count does not match GetObjectField"},
    {"StaticAccessToAnInstanceField",
     [](JNIEnv* env, const Targets& t) {
         env->GetStaticIntField(t.Class(), t.Field(env, "count", "I"));
     },
     "GetStaticIntField on instance field int com.storelayer.test.JniRules.count: a static "
     "access to an instance field"},
    {"InstanceAccessToAStaticField",
     [](JNIEnv* env, const Targets& t) {
         env->SetIntField(t.Object(), t.StaticField(env, "total", "I"), 1);
     },
     "SetIntField on static field int com.storelayer.test.JniRules.total: an instance access "
     "to a static field"},
    {"FieldValueOfAnotherClass",
     [](JNIEnv* env, const Targets& t) {
         // The setter takes any jobject, so only the declared type of the field can show that an
         // Integer does not belong in a String field.
         env->SetObjectField(t.Object(), t.Field(env, "label", "Ljava/lang/String;"),
                             t.integer.Get());
     },
     "the value, an instance of java.lang.Integer, does not fit field java.lang.String "
     "com.storelayer.test.JniRules.label\n    in call to SetObjectField"},
    {"FieldOfAnObjectOfAnotherClass",
     [](JNIEnv* env, const Targets& t) {
         env->GetIntField(t.integer.Get(), t.Field(env, "count", "I"));
     },
     "the object, an instance of java.lang.Integer, is not an instance of "
     "com.storelayer.test.JniRules, the declaring class of field int "
     "com.storelayer.test.JniRules.count"},
    {"CallWithAnExceptionPending",
     [](JNIEnv* env, const Targets& t) {
         // The method throws, and the exception stays pending on this thread. NewStringUTF is not
         // among the few functions JNI allows in that state.
         env->functions->CallStaticVoidMethod(env, t.Class(), t.Static(env, "fail", "()V"));
         env->NewStringUTF("too late");
     },
     "JNI NewStringUTF called with pending exception java.lang.IllegalStateException: pending"},
    {"LocalReferenceOnAnotherThread",
     [](JNIEnv* env, const Targets&) {
         jstring text = env->NewStringUTF("mine");
         // The other thread uses its own environment, so the reference is the only thing that is
         // out of place. The thread name in the message is 15 characters long, the most Linux
         // keeps, so a longer program name appears cut.
         std::thread other([text] { java::Env()->GetStringUTFLength(text); });
         other.join();
     },
     "argument 1 is a local reference of thread \"java_bridge_tes\", used on another thread"},
    {"LocalReferenceAfterDeleteLocalRef",
     [](JNIEnv* env, const Targets&) {
         jstring text = env->NewStringUTF("gone");
         env->DeleteLocalRef(text);
         env->GetStringUTFLength(text);
     },
     "argument 1 is a local reference used after DeleteLocalRef deleted it\n    in call to "
     "GetStringUTFLength"},
    {"LocalReferenceAfterItsNativeFrameEnded",
     [](JNIEnv* env, const Targets&) {
         // Made inside a native method Java calls (the runnable's), used after it returned.
         jstring kept = nullptr;
         // The pointer is copied out of the runnable, but the reference it stands for ends with
         // the native method that made it. Keeping it would need a global reference.
         auto runnable = JRunnable::Make([&kept] { kept = java::Env()->NewStringUTF("frame"); });
         JClassRef("com.storelayer.test.Thrower")
             .CallStatic<JObjectRef>("callCatching", {runnable->JavaObject()});
         env->GetStringUTFLength(kept);
     },
     "argument 1 is a local reference used after the native frame (or PushLocalFrame) that "
     "made it ended"},
    {"MoreThan512LiveLocalReferencesInOneNativeFrame",
     [](JNIEnv*, const Targets&) { LocalsInANativeFrame(513); },
     "local reference table overflow (max=512)"},
    {"JclassWhereAnObjectIsWanted",
     [](JNIEnv* env, const Targets& t) {
         // In C++ a jclass converts to jobject without a cast, so the compiler does not object to
         // a class given as the receiver.
         env->functions->CallIntMethod(env, t.Class(), t.Method(env, "size", "()I"));
     },
     "a jclass (com.storelayer.test.JniRules) where an object is wanted: instance method "
     "com.storelayer.test.JniRules.size()I needs an instance of com.storelayer.test.JniRules"},
    {"ObjectWhereAJclassIsWanted",
     [](JNIEnv* env, const Targets& t) {
         // The cast changes only the C++ type. The reference still stands for an ordinary
         // instance.
         env->GetStaticMethodID(static_cast<jclass>(t.Object()), "twice", "(I)I");
     },
     "the class is an instance of com.storelayer.test.JniRules where a jclass (a "
     "java.lang.Class) is wanted\n    in call to GetStaticMethodID"},
    {"WeakGlobalWithoutPromotion",
     [](JNIEnv* env, const Targets& t) {
         // The object behind a weak reference may be collected at any time, so JNI wants a strong
         // reference made from it before use. The allowed form appears in WhatTheRulesAllowPasses.
         jweak weak = env->NewWeakGlobalRef(t.Object());
         env->CallIntMethod(weak, t.Method(env, "size", "()I"));
     },
     "the object is a weak global reference used without promotion"},
    {"JniEnvOfAnotherThread",
     [](JNIEnv* env, const Targets&) {
         // Here the environment itself is foreign: the new thread uses the pointer of the thread
         // that started it instead of asking for its own.
         std::thread other([env] { env->NewStringUTF("borrowed"); });
         other.join();
     },
     "a JNIEnv used on another thread than its own (thread \"java_bridge_tes\")"},
    {"DeleteGlobalRefOnALocalReference",
     [](JNIEnv* env, const Targets&) { env->DeleteGlobalRef(env->NewStringUTF("local")); },
     "DeleteGlobalRef on a local reference, not a global reference"},
    {"CallInsideACriticalRegion",
     [](JNIEnv* env, const Targets&) {
         jintArray values = env->NewIntArray(4);
         // The region is left open on purpose, so the next call falls inside it. The array is
         // never released because the process ends first.
         env->GetPrimitiveArrayCritical(values, nullptr);
         env->NewStringUTF("inside");
     },
     "a JNI call inside a critical region (between Get*Critical and Release*Critical)\n    in "
     "call to NewStringUTF"},
};

class JniCheckerRuleTest : public desktop::JvmTest,
                           public ::testing::WithParamInterface<RuleCase> {};

TEST_P(JniCheckerRuleTest, BreakingItEndsTheProcessWithTheRule) {
    // The JVM runs threads: the child process starts afresh rather than forking this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs the program again up to the death statement, so it
    // starts a JVM and builds these handles for itself.
    const Targets targets;
    // The statement runs only in the child, which gets its own environment there. If it returns
    // normally, or dies with other output, the test fails. The message is matched as plain text
    // because signatures contain parentheses and brackets, which a regular expression would
    // interpret.
    EXPECT_DEATH(
        GetParam().provoke(java::Env(), targets),
        HasSubstr(std::string("JNI DETECTED ERROR IN APPLICATION: ") + GetParam().message));
}

// Each entry becomes a test of its own, for example
// Rules/JniCheckerRuleTest.BreakingItEndsTheProcessWithTheRule/FieldOfAnotherType.
INSTANTIATE_TEST_SUITE_P(Rules, JniCheckerRuleTest, ::testing::ValuesIn(kCases), Name);

class JniCheckerTest : public desktop::JvmTest {};

// Stays just inside the limits that the cases above overstep, so a checker that is too strict ends
// this test's process. Calls into Java are followed by ExceptionCheck, since leaving it out brings
// the warning tested below.
TEST_F(JniCheckerTest, WhatTheRulesAllowPasses) {
    JNIEnv* env = java::Env();
    const Targets t;
    // A method of a superclass on a subclass's object, with its return type.
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID hashCode = env->GetMethodID(objectClass, "hashCode", "()I");
    env->CallIntMethod(t.Object(), hashCode);
    EXPECT_FALSE(env->ExceptionCheck());
    // Null fits any object parameter; a String fits it in all three forms.
    jmethodID echo = t.Method(env, "echo", "(Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(env->functions->CallObjectMethod(env, t.Object(), echo, nullptr), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    jstring text = env->NewStringUTF("x");
    jobject echoed = CallObjectV(env, t.Object(), echo, text);
    EXPECT_FALSE(env->ExceptionCheck());
    // Two local references to one object may have different values, so they are compared through
    // JNI and not with ==.
    EXPECT_TRUE(env->IsSameObject(echoed, text));
    EXPECT_EQ(CallStaticIntV(env, t.Class(), t.Static(env, "twice", "(I)I"), 21), 42);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(echoed);
    // A promoted weak global, and a weak global compared.
    jweak weak = env->NewWeakGlobalRef(t.Object());
    // Gives null if the object has been collected. Here the handle in t keeps it alive, so the
    // result can be used directly.
    jobject strong = env->NewLocalRef(weak);
    EXPECT_EQ(env->CallIntMethod(strong, t.Method(env, "size", "()I")), 3);
    EXPECT_FALSE(env->ExceptionCheck());
    // IsSameObject accepts a weak reference as it is, with no promotion.
    EXPECT_TRUE(env->IsSameObject(weak, t.Object()));
    env->DeleteLocalRef(strong);
    env->DeleteWeakGlobalRef(weak);
    // Fields of the right type and staticness, an object value of the field's class.
    env->SetObjectField(t.Object(), t.Field(env, "label", "Ljava/lang/String;"), text);
    EXPECT_EQ(env->GetStaticIntField(t.Class(), t.StaticField(env, "total", "I")), 5);
    // With an exception pending: what JNI allows then.
    env->CallStaticVoidMethod(t.Class(), t.Static(env, "fail", "()V"));
    // Deleting a reference is permitted while an exception is pending, unlike making a string,
    // which ends the process in CallWithAnExceptionPending.
    env->DeleteLocalRef(text);
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();
    // Many locals, each frame of PushLocalFrame within the limit while it lives.
    for (int round = 0; round < 3; ++round) {
        // Three rounds make 1200 references in total, more than 512, but no more than 400 of them
        // are alive in a frame at once.
        ASSERT_EQ(env->PushLocalFrame(400), JNI_OK);
        for (int i = 0; i < 400; ++i) env->NewStringUTF("framed");
        // Frees every reference of the frame. The null says that none has to be carried over to
        // the outer frame.
        env->PopLocalFrame(nullptr);
    }
    // The limit counts live references, not the number made: 1000 are created here, one at a time.
    for (int i = 0; i < 1000; ++i) env->DeleteLocalRef(env->NewStringUTF("deleted at once"));
    env->DeleteLocalRef(objectClass);
    // A native frame may hold 512 live locals; they go when it returns, so the next one may
    // hold as many.
    LocalsInANativeFrame(512);
    // If the 512 references of the first call were still counted, this one would reach 1024 and
    // end the process.
    LocalsInANativeFrame(512);
}

TEST_F(JniCheckerTest, AnExceptionLeftUncheckedAfterACallIntoJavaIsAWarning) {
    // HotSpot's own check of this is hidden behind the checker, which keeps it.
    JNIEnv* env = java::Env();
    const Targets t;
    env->CallStaticIntMethod(t.Class(), t.Static(env, "twice", "(I)I"), 1);
    // Making the string is the call that triggers the warning, as the first JNI call after Java
    // code ran without an exception check between.
    env->DeleteLocalRef(env->NewStringUTF("unchecked"));
    // Taking the output also empties it, so the second half of the test starts with nothing
    // captured and can expect an empty text.
    const std::string output = desktop::EmbeddedJvm::TakeOutput();
    EXPECT_THAT(output, HasSubstr("WARNING in native method: JNI call made without checking "
                                  "exceptions when required to from CallStaticIntMethod"));
    env->CallStaticIntMethod(t.Class(), t.Static(env, "twice", "(I)I"), 1);
    // This check is the only difference in the sequence from the first half, and it is what keeps
    // the warning away.
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(env->NewStringUTF("checked"));
    EXPECT_EQ(desktop::EmbeddedJvm::TakeOutput(), "");
}

}  // namespace
}  // namespace store

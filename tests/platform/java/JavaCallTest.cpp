/*
 * Calls Java methods, constructors and fields by name from C++ and checks what arrives on each
 * side. Most tests go through a Java helper class whose overloads answer with a text, so an
 * expected string such as "Object,int" shows which overload ran. Arguments travel as JArgs, and
 * the template argument of Call or CallStatic says what the result has to become. Failures surface
 * as JavaError, or as JavaException where Java itself threw. Several tests repeat or reorder calls
 * on purpose, because a choice remembered from an earlier call must give the same answer as a
 * fresh one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/GlobalRefs.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

class JavaCallTest : public JvmTest {
  protected:
    // gtest builds a new fixture for every test, so each test has its own Java instance and may
    // reset this handle without disturbing the others.
    JObjectRef overloads_ = JObjectRef::New("com.storelayer.test.Overloads");
};

// One call and the text that the expected overload returns.
struct OverloadCase {
    const char* method;
    JArgs args;
    const char* chosen;
};

// The rows for widen have no exact match: an int goes to long and a float to double. In boxed, a
// lone 3 arrives as an Integer, but next to a text the same 3 goes to a primitive int, with the
// text taken as Object.
TEST_F(JavaCallTest, ChoosesTheMostSpecificOverloadByArgumentKinds) {
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    const JObjectRef plain = JObjectRef::New("java.lang.Object");
    const OverloadCase cases[] = {
        {"pick", {JArg(std::int32_t{1})}, "int"},
        {"pick", {JArg(std::int64_t{1})}, "long"},
        {"pick", {JArg(1.5f)}, "double"},  // float widens to double
        {"pick", {JArg(2.5)}, "double"},
        {"pick", {JArg("x")}, "String"},
        {"pick", {JArg(list)}, "List"},
        {"pick", {JArg(plain)}, "Object"},
        {"pick", {JArg(true)}, "Object"},  // boxed: no primitive overload takes a boolean
        {"widen", {JArg(std::int32_t{1})}, "long"},
        {"widen", {JArg(1.0f)}, "double"},
        {"boxed", {JArg(std::int32_t{3})}, "Integer"},
        {"boxed", {JArg("s"), JArg(std::int32_t{3})}, "Object,int"},
        {"number", {JArg(std::int64_t{5})}, "Number:5"},
        {"nullable", {JArg("given")}, "given"},
        {"text", {JArg("chars")}, "CharSequence:chars"},
    };
    for (const auto& c : cases) {
        // An empty optional compares unequal to any text, so a null result from Java shows up as
        // an ordinary mismatch.
        EXPECT_EQ(overloads_.Call<Text>(c.method, c.args), c.chosen)
            << c.method << " / " << c.chosen;
    }
}

TEST_F(JavaCallTest, PicksAmongTheManyOverloadsOfALibraryClass) {
    // StringBuilder.append has a dozen overloads and bridge methods beside them.
    const JObjectRef builder = JObjectRef::New("java.lang.StringBuilder");
    // A null alone fits String, char[], CharSequence, ... alike, as in Java.
    EXPECT_THROW(builder.Call<JObjectRef>("append", {JObjectRef()}), JavaError);
    // The calls below build one string whose pieces show the conversions. An int taken for a char
    // would append the character with code 1 instead of the digit, and 1 << 33 cut to 32 bits
    // would append 0 instead of 8589934592.
    builder.Call<JObjectRef>("append", {1});
    builder.Call<JObjectRef>("append", {"a"});
    builder.Call<JObjectRef>("append", {true});
    builder.Call<JObjectRef>("append", {2.5});
    builder.Call<JObjectRef>("append", {std::int64_t{1} << 33});
    // 0.5 is exact in binary, so it prints the same whether it went through the float or the
    // double overload.
    builder.Call<JObjectRef>("append", {0.5f});
    builder.Call<JObjectRef>("append", {JObjectRef::New("java.util.ArrayList")});
    // The pieces in order are 1, a, true, 2.5, 8589934592, 0.5 and [], the last being the text of
    // an empty ArrayList.
    EXPECT_EQ(builder.Call<Text>("toString"), "1atrue2.585899345920.5[]");
}

TEST_F(JavaCallTest, ObjectArgumentsAreChosenAgainByTheirClass) {
    // The same kinds with a List and then a plain object: the cached choice must not stick.
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    const JObjectRef plain = JObjectRef::New("java.lang.Object");
    EXPECT_EQ(overloads_.Call<Text>("pick", {list}), "List");
    EXPECT_EQ(overloads_.Call<Text>("pick", {plain}), "Object");
    // The third call goes back to the list, so a choice overwritten by the plain object would show
    // here as "Object".
    EXPECT_EQ(overloads_.Call<Text>("pick", {list}), "List");
}

TEST_F(JavaCallTest, ANullClassOrRunnableDoesNotFixTheChoiceForLaterNonNullOnes) {
    // A null fits any reference parameter; a later class or runnable of the same kind must
    // be matched on its own, not by what the null chose.
    EXPECT_EQ(overloads_.Call<Text>("only", {JClassRef()}), "String:null");
    // This has to follow the null call. Reusing the choice made for the null would hand a Class to
    // a parameter declared as String.
    EXPECT_THROW(overloads_.Call<Text>("only", {JClassRef("java.lang.String")}), JavaError);
    // An empty shared_ptr still has the runnable's C++ type, so it is a null that shares its kind
    // with the real runnable below.
    EXPECT_EQ(overloads_.Call<Text>("onlyText", {std::shared_ptr<JRunnable>()}), "String:null");
    auto runnable = std::make_shared<JRunnable>([] {});
    EXPECT_THROW(overloads_.Call<Text>("onlyText", {runnable}), JavaError);
}

// The reverse of the test before: here the null call is the one that fails, as both overloads
// accept it, and the failure must not be replayed for a class or a runnable that fits exactly one
// of them.
TEST_F(JavaCallTest, AMissForANullArgumentIsNotRememberedForNonNullOnes) {
    EXPECT_THROW(overloads_.Call<Text>("two", {JClassRef()}), JavaError);  // ambiguous
    EXPECT_EQ(overloads_.Call<Text>("two", {JClassRef("java.lang.String")}), "Class");
    EXPECT_THROW(overloads_.Call<Text>("twoRun", {std::shared_ptr<JRunnable>()}), JavaError);
    EXPECT_EQ(overloads_.Call<Text>("twoRun", {std::make_shared<JRunnable>([] {})}), "Runnable");
}

TEST_F(JavaCallTest, ALongListOfTextsAndRunnablesArrivesWhole) {
    int runs = 0;
    JArgs args;
    // The ten texts are the digits "0" to "9", so the joined result shows a lost, repeated or
    // swapped argument by its position.
    for (int i = 0; i < 10; ++i) args.emplace_back(std::to_string(i));
    // The runnables hold a reference to runs, which is declared before args and so outlives the
    // list.
    for (int i = 0; i < 10; ++i) args.emplace_back(JRunnable::Make([&runs] { ++runs; }));
    EXPECT_EQ(JClassRef("com.storelayer.test.Overloads").CallStatic<Text>("tenEach", args),
              "0123456789");
    EXPECT_EQ(runs, 10);
}

TEST_F(JavaCallTest, TheChoiceForObjectArgumentsDoesNotDependOnCallHistory) {
    const JObjectRef number = JClassRef("java.lang.Integer").CallStatic<JObjectRef>("valueOf", {3});
    const JObjectRef text = JObjectRef::New("java.lang.String", {"s"});
    // In the second round the Integer comes right after a null that chose String. If that choice
    // were reused, an Integer would be passed as a String. The null itself goes to String because,
    // of the two overloads, it is the more specific one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(overloads_.Call<Text>("byClass", {number}), "Object");
        EXPECT_EQ(overloads_.Call<Text>("byClass", {text}), "String");
        EXPECT_EQ(overloads_.Call<Text>("byClass", {JObjectRef()}), "String");
    }
}

// A call that must not resolve. The message is a part of the expected error text, not the whole of
// it.
struct FailureCase {
    const char* method;
    JArgs args;
    const char* message;
};

// The error lists arguments by kind rather than by value: a C++ string appears as "text" and an
// empty handle as "null". A call without arguments ends in empty parentheses.
TEST_F(JavaCallTest, NamesClassMethodAndKindsWhenNothingFitsOrTheChoiceIsAmbiguous) {
    const FailureCase cases[] = {
        {"pick",
         {JArg(std::int32_t{1}), JArg(std::int32_t{2})},
         "no method com.storelayer.test.Overloads.pick(int, int) fits"},
        {"nosuch", {}, "no method com.storelayer.test.Overloads.nosuch() fits"},
        {"widen", {JArg("x")}, "no method com.storelayer.test.Overloads.widen(text) fits"},
        {"ambiguous",
         {JArg(std::int32_t{1}), JArg(std::int32_t{2})},
         "ambiguous call com.storelayer.test.Overloads.ambiguous(int, int)"},
        {"nullable",
         {JArg(JObjectRef())},
         "ambiguous call com.storelayer.test.Overloads.nullable(null)"},
    };
    for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
        for (const auto& c : cases) {
            try {
                overloads_.Call<Text>(c.method, c.args);
                // Reached only if a call resolved. ADD_FAILURE does not stop the test, so the
                // remaining rows still run.
                ADD_FAILURE() << c.method << " should not resolve";
            } catch (const JavaError& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                    << error.what();
            }
        }
    }
}

TEST_F(JavaCallTest, ConvertsArgumentsAndResultsOfEveryKind) {
    const JClassRef cls("com.storelayer.test.Overloads");
    EXPECT_EQ(cls.CallStatic<std::int32_t>("twice", {std::int32_t{21}}), 42);
    // 1 << 40 has no bits in its lower 32, so an argument cut to an int would turn the sum into 2.
    EXPECT_EQ(cls.CallStatic<std::int64_t>("sum", {std::int64_t{1} << 40, std::int64_t{2}}),
              (std::int64_t{1} << 40) + 2);
    EXPECT_FLOAT_EQ(cls.CallStatic<float>("half", {3.0f}), 1.5f);
    EXPECT_DOUBLE_EQ(cls.CallStatic<double>("third", {9.0}), 3.0);
    EXPECT_FALSE(cls.CallStatic<bool>("not", {true}));
    EXPECT_EQ(cls.CallStatic<std::int32_t>("small"), 7);
    EXPECT_EQ(cls.CallStatic<std::int32_t>("boxedInt"), 41);  // unboxed from Object
    // The same boxed value of 41 is asked for as a long, which needs a widening step after the
    // unboxing.
    EXPECT_EQ(cls.CallStatic<std::int64_t>("boxedInt"), 41);
    EXPECT_TRUE(cls.CallStatic<bool>("boxedTrue"));
    // The text has characters of two, three and four UTF-8 bytes. The last one matters most: JNI's
    // modified UTF-8 writes it as a surrogate pair, so plain UTF-8 bytes cannot be passed through
    // unchanged.
    EXPECT_EQ(cls.CallStatic<Text>("echo", {"Grüße 你好 🎵"}), "Grüße 你好 🎵");
    EXPECT_EQ(cls.CallStatic<std::int32_t>("sumArray", {std::vector<std::int32_t>{1, 2, 3, 4}}),
              10);
    EXPECT_EQ(cls.CallStatic<Text>("className", {JClassRef("java.util.ArrayList")}),
              "java.util.ArrayList");
    EXPECT_EQ(cls.GetStaticInt("LIMIT"), 512);
    EXPECT_EQ(cls.GetStaticObject("GREETING").Call<Text>("toString"), "hello");
    EXPECT_EQ(overloads_.GetTextField("label"), "label");
    // The results tell the two constructors apart: starting from 10, adding 1 and 2 gives 13,
    // while the object made from "four" starts at 4 and stays there when 0 is added twice.
    EXPECT_EQ(cls.New({10}).Call<std::int32_t>("add", {1, 2}), 13);
    EXPECT_EQ(cls.New({"four"}).Call<std::int32_t>("add", {std::int32_t{0}, std::int32_t{0}}), 4);
}

// The box field is the key passed to boxedOf. Each optional holds the value expected for that
// result type, and nullopt means that the conversion must fail with a JavaError.
struct UnboxCase {
    const char* box;
    std::optional<std::int32_t> asInt;
    std::optional<std::int64_t> asLong;
    std::optional<float> asFloat;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
};

// The class of the box decides, not the value in it. A Long holding 7 is refused as an int
// although 7 would fit, and a Double holding 3.75 is refused as a float although a float holds it
// exactly. Widening is accepted, such as an Integer read as a long or a Float read as a double.
TEST_F(JavaCallTest, UnboxesOnlyWhereTheValueConvertsExactly) {
    const JClassRef cls("com.storelayer.test.Overloads");
    // 2^40 does not fit an int, and as a power of two it converts to double without rounding, so
    // the expected double is exact.
    const std::int64_t big = std::int64_t{1} << 40;
    const UnboxCase cases[] = {
        {"Integer", 41, 41, 41.0f, 41.0, std::nullopt},
        {"Short", 300, 300, 300.0f, 300.0, std::nullopt},
        {"Byte", -5, -5, -5.0f, -5.0, std::nullopt},
        {"Long", std::nullopt, big, std::nullopt, static_cast<double>(big), std::nullopt},
        {"SmallLong", std::nullopt, 7, std::nullopt, 7.0, std::nullopt},
        {"Float", std::nullopt, std::nullopt, 2.5f, 2.5, std::nullopt},
        {"Double", std::nullopt, std::nullopt, std::nullopt, 3.75, std::nullopt},
        {"Character", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"BigInteger", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"Boolean", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
    };
    // Takes the call as a function, so that it runs inside the try block when a failure is
    // expected. The type of expected follows the column it comes from.
    const auto check = [&](const char* box, auto expected, auto call, const char* kind) {
        if (expected) {
            EXPECT_EQ(call(), *expected) << box << " as " << kind;
            return;
        }
        try {
            call();
            ADD_FAILURE() << box << " should not give " << kind;
        } catch (const JavaError& error) {
            const std::string message = error.what();
            // "SmallLong" is a key of the table and not a Java class, so the message names
            // java.lang.Long for it. The other keys are themselves part of their class names.
            // Making one side a std::string compares the characters and not the pointers.
            EXPECT_NE(message.find(box == std::string("SmallLong") ? "java.lang.Long" : box),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(kind), std::string::npos) << message;
        }
    };
    for (const auto& c : cases) {
        // One argument list serves all five calls of a row, so the result type is the only thing
        // that changes between them.
        const JArgs args{c.box};
        check(
            c.box, c.asInt, [&] { return cls.CallStatic<std::int32_t>("boxedOf", args); }, "int");
        check(
            c.box, c.asLong, [&] { return cls.CallStatic<std::int64_t>("boxedOf", args); }, "long");
        check(
            c.box, c.asFloat, [&] { return cls.CallStatic<float>("boxedOf", args); }, "float");
        check(
            c.box, c.asDouble, [&] { return cls.CallStatic<double>("boxedOf", args); }, "double");
        check(
            c.box, c.asBool, [&] { return cls.CallStatic<bool>("boxedOf", args); }, "boolean");
    }
}

TEST_F(JavaCallTest, NullsCrossBothWays) {
    const JClassRef cls("com.storelayer.test.Overloads");
    // The same null result is read in three ways in this test: as an empty handle, as nullopt, and
    // as an error where the caller wants an int, which has no value to stand for null.
    EXPECT_TRUE(cls.CallStatic<JObjectRef>("nothing").IsNone());
    EXPECT_EQ(cls.CallStatic<Text>("nothing"), std::nullopt);
    EXPECT_EQ(cls.CallStatic<Text>("echo", {JObjectRef()}), std::nullopt);
    EXPECT_TRUE(cls.GetStaticObject("missing").IsNone());
    EXPECT_EQ(overloads_.GetTextField("empty"), std::nullopt);
    EXPECT_THROW(cls.CallStatic<std::int32_t>("nothing"), JavaError);  // null for an int
    // An empty handle is a valid argument, as in the echo call above, but not a valid receiver.
    EXPECT_THROW(JObjectRef().Call("toString"), JavaError);
}

TEST_F(JavaCallTest, ReportsMissingFieldsAndResultKindMismatches) {
    const JClassRef cls("com.storelayer.test.Overloads");
    EXPECT_THROW(cls.GetStaticInt("NOPE"), JavaError);
    EXPECT_THROW(cls.GetStaticObject("LIMIT"), JavaError);  // an int field
    EXPECT_THROW(overloads_.GetTextField("base"), JavaError);
    // The method exists and its argument fits. Only the wanted result is wrong, since twice
    // returns an int.
    EXPECT_THROW(cls.CallStatic<Text>("twice", {std::int32_t{1}}), JavaError);
    // A failed JNI lookup leaves an exception pending, and most JNI calls are forbidden until it
    // is cleared. The bridge must have cleared it before throwing the C++ error.
    EXPECT_FALSE(java::Env()->ExceptionCheck());
}

TEST_F(JavaCallTest, AFailingClassInitializerIsReportedAsSuchNotAsAMissingField) {
    const auto expectInitializerError = [](auto read, const char* what) {
        try {
            read();
            ADD_FAILURE() << what << " read a field of a class that cannot initialize";
        } catch (const JavaException& error) {
            // This handler stands before the one for JavaError, so an exception thrown by Java is
            // told apart from an error reported by the bridge itself.
            EXPECT_EQ(error.JavaClass(), "java.lang.ExceptionInInitializerError") << what;
        } catch (const JavaError& error) {
            ADD_FAILURE() << what << ": " << error.what();
        }
    };
    // A class initializer fails once per class; later uses see NoClassDefFoundError. Fresh
    // copies of the classes (a class loader of their own) keep this true for every run of the
    // test in one process.
    const JClassRef isolated("com.storelayer.test.Isolated");
    // The int read and the object read each need a class of their own, because the first failing
    // read uses up the only ExceptionInInitializerError a class gives.
    const JClassRef forInt = JClassRef::FromClassObject(
        isolated.CallStatic<JObjectRef>("copyOf", {"com.storelayer.test.BrokenStatics$ForInt"}));
    const JClassRef forObject = JClassRef::FromClassObject(
        isolated.CallStatic<JObjectRef>("copyOf", {"com.storelayer.test.BrokenStatics$ForObject"}));
    // Taking the handle and asking for its name must not initialize the class. Otherwise the read
    // below would no longer be the first use and would see a different error.
    ASSERT_EQ(forInt.Name(), "com.storelayer.test.BrokenStatics$ForInt");
    expectInitializerError([&] { return forInt.GetStaticInt("value"); }, "int field");
    expectInitializerError([&] { return forObject.GetStaticObject("text"); }, "object field");
    EXPECT_FALSE(java::Env()->ExceptionCheck());
}

TEST_F(JavaCallTest, HandlesAreIndependentCopies) {
    JObjectRef copy = overloads_;
    EXPECT_TRUE(copy.IsSameObject(overloads_));
    // Each handle has its own global reference to the one Java object, so the references differ
    // while IsSameObject holds. That is why resetting the original below leaves the copy usable.
    EXPECT_NE(copy.Get(), overloads_.Get());
    overloads_.Reset();
    EXPECT_EQ(copy.ClassName(), "com.storelayer.test.Overloads");
    EXPECT_FALSE(copy.IsSameObject(overloads_));
}

TEST_F(JavaCallTest, ABracedListBorrowsTheCallersHandlesForTheCall) {
    const JObjectRef list = JObjectRef::New("java.util.ArrayList");
    const JObjectRef plain = JObjectRef::New("java.lang.Object");
    // These calls settle the overload choices before the count is taken, so the loop measures
    // repeated calls only.
    ASSERT_EQ(overloads_.Call<Text>("pick", {list}), "List");  // chosen once
    ASSERT_EQ(overloads_.Call<Text>("boxed", {plain, 1}), "Object,int");
    ASSERT_EQ(overloads_.Call<Text>("pick", {plain}), "Object");
    const std::size_t made = java::detail::GlobalsMade();
    // The results are texts and the objects are passed from named handles, so no round has a
    // reason to create a global reference, even though list and plain alternate and are matched by
    // class again.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(overloads_.Call<Text>("pick", {list}), "List");
        EXPECT_EQ(overloads_.Call<Text>("boxed", {plain, i}), "Object,int");
        EXPECT_EQ(overloads_.Call<Text>("pick", {plain}), "Object");
    }
    EXPECT_EQ(java::detail::GlobalsMade(), made);
    JArgs growing;
    growing.emplace_back(JObjectRef::New("java.lang.Object"));
    // Taken after the object went in. Copying that element while the list grows would need another
    // global reference and raise the count.
    const std::size_t beforeGrowth = java::detail::GlobalsMade();
    for (std::int32_t i = 0; i < 16; ++i) growing.emplace_back(i);  // moved as it grows
    EXPECT_EQ(java::detail::GlobalsMade(), beforeGrowth);
    // An argument made from a named handle refers to that handle. One made from a temporary
    // cannot, since the temporary is gone at the end of the expression.
    const JArg borrowed = list;
    EXPECT_TRUE(borrowed.Borrows());
    EXPECT_FALSE(JArg(JObjectRef()).Borrows());
    EXPECT_FALSE(JArg(JObjectRef::New("java.lang.Object")).Borrows());
}

// Builds arguments in four ways that let them outlive the caller's handles: copied from a braced
// list, moved into a list, assigned over an element, and captured by a lambda. Each must end up
// with a reference of its own.
TEST_F(JavaCallTest, ArgumentsKeptPastTheCallOwnTheirHandles) {
    JObjectRef copied = JObjectRef::New("java.util.ArrayList");
    JObjectRef moved = JObjectRef::New("java.util.ArrayList");
    JObjectRef assigned = JObjectRef::New("java.util.ArrayList");
    JObjectRef captured = JObjectRef::New("java.util.ArrayList");
    const JArgs fromList{copied};  // copies the braced list's elements
    JArgs fromMove;
    JArg borrowed = moved;
    // Moving an argument that borrows is not enough to keep it, so the stored element has to take
    // its own reference.
    fromMove.push_back(std::move(borrowed));
    JArgs fromAssignment{0};
    fromAssignment[0] = JArg(assigned);
    // Despite its name this one still borrows, like any argument made from a named handle. The
    // copy made by the lambda's capture is the one that owns.
    const JArg ownCopy = captured;
    auto task = [arg = ownCopy, target = overloads_] { return target.Call<Text>("pick", {arg}); };
    for (const JArgs* args :
         std::initializer_list<const JArgs*>{&fromList, &fromMove, &fromAssignment}) {
        EXPECT_FALSE((*args)[0].Borrows());
    }
    const std::size_t live = java::CurrentLiveCounts().globalRefs;
    copied.Reset();
    moved.Reset();
    assigned.Reset();
    captured.Reset();
    // Exactly four references go, one for each handle reset above. The ones held by the arguments
    // stay.
    EXPECT_EQ(java::CurrentLiveCounts().globalRefs, live - 4);
    // Used on another thread after the caller's handles are gone (the JNI checker, on in the
    // tests, fails a call with a deleted reference).
    std::optional<Text> results[4];
    std::thread worker([&] {
        results[0] = overloads_.Call<Text>("pick", fromList);
        results[1] = overloads_.Call<Text>("pick", fromMove);
        results[2] = overloads_.Call<Text>("pick", fromAssignment);
        results[3] = task();
    });
    // The results are written by the worker, so they may be read only after the join.
    worker.join();
    // The outer optional tells a call that never stored a result from one that returned null. Both
    // differ from "List".
    for (const auto& result : results) EXPECT_EQ(result, Text("List"));
}

TEST_F(JavaCallTest, AClassObjectFromJavaBecomesAClassHandle) {
    // getClass is declared by java.lang.Object, so the lookup by name has to reach inherited
    // methods.
    const JObjectRef classObject = overloads_.Call<JObjectRef>("getClass");
    const JClassRef cls = JClassRef::FromClassObject(classObject);
    EXPECT_EQ(cls.Name(), "com.storelayer.test.Overloads");
    EXPECT_EQ(cls.CallStatic<std::int32_t>("twice", {21}), 42);
    EXPECT_EQ(cls.GetStaticInt("LIMIT"), 512);
    EXPECT_THROW(JClassRef::FromClassObject(JObjectRef()), JavaError);
    try {
        // The check must happen when the handle is made, because JNI functions given an ordinary
        // object as a jclass have undefined behaviour.
        JClassRef::FromClassObject(overloads_);
        ADD_FAILURE() << "an object that is not a class became a class handle";
    } catch (const JavaError& error) {
        EXPECT_STREQ(error.what(), "a com.storelayer.test.Overloads is not a java.lang.Class");
    }
}

TEST_F(JavaCallTest, FindsClassesThroughTheApplicationLoaderOnNativeThreads) {
    // FindClass on a native thread would see only the system loader on Android; the bridge
    // goes through the application loader, which here is the system loader with the jars.
    const JObjectRef appLoader =
        JClassRef("java.lang.ClassLoader").CallStatic<JObjectRef>("getSystemClassLoader");
    Text name;
    JObjectRef loader;
    // The thread is joined in the same statement, so the variables captured by reference outlive
    // it and can be read right after.
    std::thread([&] {
        const JClassRef cls("com.storelayer.test.Overloads");
        name = cls.Name();
        loader = cls.CallStatic<JObjectRef>("loader");
    }).join();
    EXPECT_EQ(name, "com.storelayer.test.Overloads");
    EXPECT_TRUE(loader.IsSameObject(appLoader));
    // "[I" is Java's name for the class int[]. ClassLoader.loadClass does not accept array names,
    // while Class.forName does.
    EXPECT_EQ(
        JClassRef("com.storelayer.test.Overloads").CallStatic<Text>("className", {JClassRef("[I")}),
        "[I");
    try {
        JClassRef missing("com.storelayer.test.NoSuchClass");
        ADD_FAILURE() << "a missing class was found";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "java.lang.ClassNotFoundException");
        EXPECT_NE(std::string(error.what()).find("NoSuchClass"), std::string::npos);
    }
}

}  // namespace
}  // namespace store

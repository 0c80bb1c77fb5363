/*
 * Tests handles that choose a Java method from a C++ signature when they are built and then call
 * it repeatedly: PreparedCall takes the target object as its first argument, PreparedStaticCall
 * takes none. The cases follow a handle's life: the choice of overload, refusals at preparation,
 * the checks on target and object arguments at the call, and results and Java exceptions coming
 * back as C++ values and errors. The fixture supplies one object of each Java test class, and
 * ExpectError checks the refusals. The last test turns to by-name calls, which choose their method
 * at the call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;
using Text = std::optional<std::string>;

constexpr const char* kOverloads = "com.storelayer.test.Overloads";
constexpr const char* kPrepared = "com.storelayer.test.Prepared";

class PreparedCallTest : public JvmTest {
  protected:
    // This object's add includes the 100, so add(2, 3) gives 105, while Prepared's add(1, 2) gives
    // 12; the result shows which method ran.
    JObjectRef overloads_ = JObjectRef::New(kOverloads, {std::int32_t{100}});
    JObjectRef prepared_ = JObjectRef::New(kPrepared);
};

// Expects `action` to throw JavaError whose message contains `part`.
void ExpectError(const std::function<void()>& action, const std::string& part) {
    try {
        action();
        // ADD_FAILURE records the failure without throwing, so the handler below does not take it
        // for the expected error. An exception that is not a JavaError passes through and fails
        // the test.
        ADD_FAILURE() << "no error; expected one with: " << part;
    } catch (const JavaError& error) {
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
}

TEST_F(PreparedCallTest, CallsWithEveryArgumentAndResultKind) {
    const PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add(kOverloads, "add");
    EXPECT_TRUE(add);
    EXPECT_EQ(add(overloads_, 2, 3), 105);
    const PreparedCall<Text(std::int32_t, bool, std::int64_t, float, double, std::string_view,
                            JObjectRef)>
        all(kPrepared, "all");
    JObjectRef list = JObjectRef::New("java.util.ArrayList");
    list.Call<bool>("add", {"x"});
    // 2^40 is 1099511627776, so a long cut to 32 bits would show. 1.5 and 0.25 are exact in binary
    // and print without rounding, and the final 1 matches the single element added to the list.
    EXPECT_EQ(all(prepared_, -1, true, std::int64_t{1} << 40, 1.5f, 0.25, "七 seven", list),
              "-1,true,1099511627776,1.5,0.25,七 seven,1");
    const std::string owned = "owned";
    // The signature sets the kinds, not the arguments: the plain zeros become a long, a float and
    // a double, hence 0, 0.0 and 0.0, and the std::string passes as a string_view.
    EXPECT_EQ(all(prepared_, 0, false, 0, 0, 0, owned, list), "0,false,0,0.0,0.0,owned,1");

    EXPECT_EQ((PreparedStaticCall<std::int64_t(std::int64_t, double)>(kPrepared, "wide")(
                  std::int64_t{1} << 40, 2.9)),
              (std::int64_t{1} << 40) + 2);
    EXPECT_FLOAT_EQ((PreparedStaticCall<float(float)>(kOverloads, "half")(3.0f)), 1.5f);
    EXPECT_DOUBLE_EQ((PreparedStaticCall<double(double)>(kOverloads, "third")(9.0)), 3.0);
    EXPECT_FALSE((PreparedStaticCall<bool(bool)>(kOverloads, "not")(true)));
    EXPECT_EQ((PreparedStaticCall<std::int32_t()>(kOverloads, "small")()), 7);  // a short
    // The emoji lies outside the basic plane, where JNI's modified UTF-8 differs from standard
    // UTF-8, so text handed over unconverted could come back changed.
    EXPECT_EQ((PreparedStaticCall<Text(std::string_view)>(kOverloads, "echo")("Grüße 🎵")),
              "Grüße 🎵");
    const JObjectRef loader = PreparedStaticCall<JObjectRef()>(kOverloads, "loader")();
    EXPECT_FALSE(loader.IsNone());
    // A result that is not wanted is dropped.
    PreparedCall<void(std::int32_t, std::int32_t)>(kOverloads, "add")(overloads_, 1, 1);
}

TEST_F(PreparedCallTest, ChoosesTheOverloadAByNameCallWouldWithWideningAndBoxing) {
    EXPECT_EQ((PreparedCall<Text(std::int32_t)>(kOverloads, "pick")(overloads_, 1)), "int");
    EXPECT_EQ((PreparedCall<Text(std::int64_t)>(kOverloads, "pick")(overloads_, 1)), "long");
    EXPECT_EQ((PreparedCall<Text(std::string_view)>(kOverloads, "pick")(overloads_, "s")),
              "String");
    // widen has a long and a double overload, as the two answers show, and an int could go to
    // either; the nearer one, long, wins.
    EXPECT_EQ((PreparedCall<Text(std::int32_t)>(kOverloads, "widen")(overloads_, 1)), "long");
    EXPECT_EQ((PreparedCall<Text(float)>(kOverloads, "widen")(overloads_, 1.0f)), "double");
    EXPECT_EQ((PreparedCall<Text(std::int32_t)>(kOverloads, "boxed")(overloads_, 3)), "Integer");
    EXPECT_EQ((PreparedCall<Text(std::int64_t)>(kOverloads, "number")(overloads_, 5)), "Number:5");
    EXPECT_EQ((PreparedCall<Text(std::string_view)>(kOverloads, "text")(overloads_, "cs")),
              "CharSequence:cs");
    // An object parameter of a method with one overload of that name takes its class.
    const PreparedCall<Text(JObjectRef)> size(kPrepared, "size");
    EXPECT_EQ(size(prepared_, JObjectRef::New("java.util.ArrayList")), "List:0");
    EXPECT_EQ(size(prepared_, JObjectRef::New("java.util.LinkedList")), "List:0");
    EXPECT_EQ(size(prepared_, JObjectRef()), "null");
}

TEST_F(PreparedCallTest, RefusesAtPreparationWhatNoMethodFits) {
    struct Case {
        std::function<void()> prepare;
        const char* message;
    };
    // Each message is a fragment that ExpectError searches for. The handles are built but not
    // called, so the error has to come from preparation: no fitting overload, an ambiguous choice,
    // a result that cannot convert, a static or instance mismatch, an unknown name or class.
    const Case cases[] = {
        {[] { PreparedCall<Text(std::string_view)>(kOverloads, "widen"); },
         "cannot prepare: no method com.storelayer.test.Overloads.widen(text) fits"},
        {[] { PreparedCall<Text(std::int32_t, std::int32_t)>(kOverloads, "ambiguous"); },
         "ambiguous call com.storelayer.test.Overloads.ambiguous(int, int)"},
        {[] { PreparedCall<Text(JObjectRef)>(kOverloads, "nullable"); },
         "ambiguous call com.storelayer.test.Overloads.nullable(object)"},
        {[] { PreparedCall<std::int32_t(std::int32_t)>(kOverloads, "pick"); },
         "com.storelayer.test.Overloads.pick(int) gives a java.lang.String, which cannot give "
         "int"},
        {[] { PreparedStaticCall<bool()>(kOverloads, "loader"); },
         "loader() gives a java.lang.ClassLoader, which cannot give boolean"},
        {[] { PreparedCall<Text(JObjectRef)>(kOverloads, "widen"); },
         "no method com.storelayer.test.Overloads.widen(object) fits"},
        {[] { PreparedStaticCall<std::int32_t(std::int32_t, std::int32_t)>(kOverloads, "add"); },
         "no method com.storelayer.test.Overloads.add(int, int) fits"},  // not static
        {[] { PreparedCall<Text(std::int32_t)>(kOverloads, "twice"); },
         "no method com.storelayer.test.Overloads.twice(int) fits"},  // static
        {[] { PreparedCall<void()>(kOverloads, "nosuch"); }, "nosuch() fits"},
        {[] { PreparedCall<void()>("com.storelayer.test.NoSuchClass", "run"); },
         "com.storelayer.test.NoSuchClass"},
    };
    for (const Case& c : cases) ExpectError(c.prepare, c.message);
    // A failed JNI lookup, such as that of NoSuchClass, leaves a Java exception pending, which
    // would upset later JNI calls unless it is cleared.
    EXPECT_FALSE(java::Env()->ExceptionCheck());
}

TEST_F(PreparedCallTest, RefusesATargetOrObjectArgumentOfAnotherClassInsteadOfCallingIt) {
    const PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add(kPrepared, "add");
    const JObjectRef child = JObjectRef::New("com.storelayer.test.Prepared$Child");
    EXPECT_EQ(add(prepared_, 1, 2), 12);
    EXPECT_EQ(add(child, 3, 4), 34);  // a subclass is a Prepared
    EXPECT_EQ(add(child, 5, 6), 56);
    // An Overloads has an add(int, int) too, but not this one.
    for (int round = 0; round < 2; ++round) {
        // JNI does not check that a method id belongs to the object's class, and calling through a
        // wrong one is undefined behaviour, so the handle has to refuse first. The second round
        // shows that a refused class is not remembered as accepted.
        ExpectError([&] { add(overloads_, 1, 2); },
                    "com.storelayer.test.Prepared.add: the target is a "
                    "com.storelayer.test.Overloads, not a com.storelayer.test.Prepared");
    }
    ExpectError([&] { add(JObjectRef(), 1, 2); },
                "null Java object: cannot call com.storelayer.test.Prepared.add");

    const PreparedCall<Text(JObjectRef)> size(kPrepared, "size");
    ExpectError([&] { size(prepared_, JObjectRef::New("java.lang.Object")); },
                "com.storelayer.test.Prepared.size: the argument is a java.lang.Object, not a "
                "java.util.List");
    EXPECT_EQ(size(prepared_, JObjectRef::New("java.util.ArrayList")), "List:0");

    const PreparedCall<void()> none;
    EXPECT_FALSE(none);
    ExpectError([&] { none(prepared_); }, "not prepared");
    EXPECT_FALSE(java::Env()->ExceptionCheck());
}

TEST_F(PreparedCallTest, JavaExceptionsArriveClearedAndNullResultsAsTheirKindAllows) {
    const PreparedStaticCall<void(std::string_view)> fail("com.storelayer.test.Thrower", "fail");
    for (int round = 0; round < 2; ++round) {
        try {
            fail("bad 坏");
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            EXPECT_EQ(error.JavaClass(), "java.lang.IllegalStateException");
            EXPECT_EQ(error.JavaMessage(), "bad 坏");
        }
        // The exception must be cleared by the time C++ sees it, since JNI permits very few calls
        // while one is pending.
        EXPECT_FALSE(java::Env()->ExceptionCheck());
    }
    // The same null gives an empty JObjectRef or std::nullopt, depending on the result kind in the
    // signature. An int has no such value, so null is an error there.
    EXPECT_TRUE((PreparedStaticCall<JObjectRef()>(kOverloads, "nothing")()).IsNone());
    EXPECT_EQ((PreparedStaticCall<Text()>(kOverloads, "nothing")()), std::nullopt);
    const PreparedStaticCall<std::int32_t(bool)> boxed(kPrepared, "boxedOrNull");
    EXPECT_EQ(boxed(true), 12);  // unboxed from Integer
    ExpectError([&] { boxed(false); }, "gave null where int was expected");
    ExpectError([] { PreparedStaticCall<Text()>(kOverloads, "boxedInt")(); },
                "gave a java.lang.Integer where text was expected");
    EXPECT_FALSE(java::Env()->ExceptionCheck());
}

TEST_F(PreparedCallTest, OneHandleServesManyNativeThreadsAtOnce) {
    const PreparedCall<std::int32_t(std::int32_t, std::int32_t)> add(kOverloads, "add");
    const PreparedStaticCall<Text(std::string_view)> echo(kOverloads, "echo");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (std::int32_t t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run; the joins
        // below keep the rest alive long enough. C++ starts these threads, so each must be
        // attached to the JVM before it can use JNI.
        threads.emplace_back([&, t] {
            const auto copy = add;  // copies share the prepared method
            const std::string text = "t" + std::to_string(t);
            for (std::int32_t i = 0; i < 1000; ++i) {
                // The target adds its 100: thread 3 at i = 20 expects 123. The terms i and t make
                // mixed-up arguments between threads visible.
                if (copy(overloads_, i, t) != 100 + i + t) ++wrong;
                if (i % 10 == 0 && echo(text) != text) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Repeated by-name calls take a quick way through this thread's last call; a call that
// differs from the last one in class, name, argument kinds or result kind gets its own method.
TEST_F(PreparedCallTest, RepeatedByNameCallsNeverTakeTheLastCallsMethodForAnother) {
    const JClassRef overloadsClass(kOverloads);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(overloads_.Call<std::int32_t>("add", {i, 1}), 101 + i);
        // Name, argument kinds and result kind equal those of the call before; only the class
        // differs. For i = 2, Overloads gives 103 and Prepared 21.
        EXPECT_EQ(prepared_.Call<std::int32_t>("add", {i, 1}), 10 * i + 1);  // another class
        // Three calls to pick in a row differ only in the kind of their argument, so reusing the
        // last method would answer "int" again.
        EXPECT_EQ(overloads_.Call<Text>("pick", {i}), "int");
        EXPECT_EQ(overloads_.Call<Text>("pick", {std::int64_t{i}}), "long");
        EXPECT_EQ(overloads_.Call<Text>("pick", {1.5f}), "double");
        EXPECT_EQ(overloads_.Call<Text>("widen", {i}), "long");  // same kinds, another name
        EXPECT_EQ(overloads_.Call<std::int64_t>("add", {i, 1}), 101 + i);  // another result
        EXPECT_EQ(overloadsClass.CallStatic<std::int32_t>("twice", {i}), 2 * i);
        EXPECT_EQ(overloadsClass.CallStatic<std::int64_t>("sum", {std::int64_t{i}, i}), 2 * i);
        // No add takes a single argument, and this must fail in all three rounds, although add
        // with two arguments succeeded shortly before.
        EXPECT_THROW(overloads_.Call<std::int32_t>("add", {i}), JavaError);
    }
}

}  // namespace
}  // namespace store

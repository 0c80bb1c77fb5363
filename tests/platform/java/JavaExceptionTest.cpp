/*
 * Checks how an exception thrown in Java reaches C++: as a JavaException with the class name, the
 * message and the Java stack trace, and with nothing left pending in the JNI environment. The last
 * test needs no JVM and covers the text StackTraceOf gives for C++ exceptions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

class JavaExceptionTest : public JvmTest {
  protected:
    JClassRef thrower_{"com.storelayer.test.Thrower"};
};

TEST_F(JavaExceptionTest, ArrivesAsCppExceptionWithClassMessageAndStackTrace) {
    try {
        thrower_.CallStatic("fail", {"broken 坏了"});
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.JavaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(error.JavaMessage(), "broken 坏了");
        EXPECT_STREQ(error.what(), "broken 坏了");
        EXPECT_NE(error.StackTrace().find("at com.storelayer.test.Thrower.fail"), std::string::npos)
            << error.StackTrace();
        // For a JavaException the general function gives the Java trace, not the type and message
        // it gives for other exceptions.
        EXPECT_EQ(StackTraceOf(error), error.StackTrace());
    }
    EXPECT_FALSE(java::Env()->ExceptionCheck());
    // The bridge is usable right after.
    EXPECT_EQ(JClassRef("java.lang.Integer").CallStatic<std::int32_t>("parseInt", {"12"}), 12);
}

TEST_F(JavaExceptionTest, WithoutMessageItIsNamedByItsClass) {
    try {
        thrower_.CallStatic("failWithoutMessage");
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        // A missing message is nullopt rather than an empty text, and what() falls back to the
        // class name.
        EXPECT_EQ(error.JavaMessage(), std::nullopt);
        EXPECT_STREQ(error.what(), "java.lang.UnsupportedOperationException");
    }
}

TEST_F(JavaExceptionTest, ConstructorsThrowToo) {
    // ArrayList refuses a negative capacity, so the constructor itself throws.
    EXPECT_THROW(JObjectRef::New("java.util.ArrayList", {std::int32_t{-1}}), JavaException);
}

TEST(StackTraceOf, NamesTypeAndMessageOfCppExceptions) {
    EXPECT_EQ(StackTraceOf(std::out_of_range("index 3")), "std::out_of_range: index 3");
    EXPECT_EQ(StackTraceOf(JavaError("no Java environment")),
              "store::JavaError: no Java environment");
}

}  // namespace
}  // namespace store

#include <gtest/gtest.h>

#include <string>

#include "desktop/jvm/EmbeddedJvm.h"
#include "desktop/jvm/JvmTestEnvironment.h"
#include "storelayer/platform/java/Java.h"

namespace store {
namespace {

using desktop::JvmTest;

class JvmHarnessTest : public JvmTest {};

TEST_F(JvmHarnessTest, CapturesTheWarningsOfCheckedJni) {
    // A JNI call made while an exception is pending, the kind of misuse -Xcheck:jni reports.
    JNIEnv* env = java::Env();
    const JClassRef thrower("com.storelayer.test.Thrower");
    jmethodID fail = env->GetStaticMethodID(thrower.Get(), "fail", "(Ljava/lang/String;)V");
    ASSERT_NE(fail, nullptr);
    env->CallStaticVoidMethod(thrower.Get(), fail, nullptr);
    jstring text = env->NewStringUTF("misuse");
    env->ExceptionClear();
    if (text != nullptr) env->DeleteLocalRef(text);

    const std::string output = desktop::EmbeddedJvm::TakeOutput();
    EXPECT_NE(output.find("WARNING"), std::string::npos) << output;
    // Taken: the fixture does not fail this test for it.
}

}  // namespace
}  // namespace store

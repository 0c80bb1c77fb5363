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
    // A JNI call made while an exception is pending, the kind of misuse -Xcheck:jni reports,
    // on the JVM's own environment: the bridge's is checked and would end the process on it.
    void* jvmEnv = nullptr;
    ASSERT_EQ(desktop::EmbeddedJvm::Start()->GetEnv(&jvmEnv, JNI_VERSION_1_6), JNI_OK);
    auto* env = static_cast<JNIEnv*>(jvmEnv);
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

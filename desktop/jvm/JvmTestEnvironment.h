#pragma once

// GoogleTest harness for tests that reach Java: derive the test fixture from
// store::desktop::JvmTest. The first such test starts the process's JVM with -Xcheck:jni and
// the JNI checker with Android's CheckJNI rules (a broken rule aborts the test program), the
// project's jars and the jars named by the test program's compile definition STORE_TEST_JARS
// (a ':'-separated list), and binds the bridge with its public-API check on (Android blocks
// non-public members of platform classes) and Android's API list as its reference; after
// every test, anything the JVM printed that contains "WARNING" (a JNI warning above all) fails
// that test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/android/AndroidApiList.h"
#include "desktop/jvm/EmbeddedJvm.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store::desktop {

inline std::vector<std::string> TestClassPath() {
    std::vector<std::string> jars;
#ifdef STORE_TEST_JARS
    std::string list = STORE_TEST_JARS;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) jars.push_back(list.substr(start, end - start));
        start = end + 1;
    }
#endif
    return jars;
}

// Starts the test process's JVM (once) with -Xcheck:jni and the JNI checker with Android's
// rules (JniChecker.h), and the bridge with its check that
// only public members of platform classes are used (Android blocks the others).
inline JavaVM* StartTestJvm() {
    java::SetPublicApiCheck(true);
    UseAndroidApiList();
    JvmOptions options;
    options.classPath = TestClassPath();
    options.checkJni = true;
    options.jniChecker = true;
    return EmbeddedJvm::Start(options);
}

// Fails the current test if the JVM has printed a warning since the last check.
inline void ExpectNoJvmWarnings() {
    const std::string output = EmbeddedJvm::TakeOutput();
    if (output.find("WARNING") != std::string::npos) {
        ADD_FAILURE() << "the JVM printed a warning:\n" << output;
    }
}

class JvmTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() { StartTestJvm(); }

  protected:
    void SetUp() override { StartTestJvm(); }
    void TearDown() override { ExpectNoJvmWarnings(); }
};

}  // namespace store::desktop

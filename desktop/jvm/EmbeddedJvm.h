#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace store::desktop {

struct JvmOptions {
    // Jars or class folders added after the project's own jars.
    std::vector<std::string> classPath;
    // Further JVM options, e.g. "-Xmx256m".
    std::vector<std::string> options;
    // Runs the JVM with -Xcheck:jni (tests do).
    bool checkJni = false;
    // Hands the bridge's code the JNI checker with Android's CheckJNI rules (JniChecker.h);
    // tests do. The environment variable STORE_JNI_CHECK=1 turns it on as well (the
    // simulator's test runs set it).
    bool jniChecker = false;
};

// The one JVM of the desktop process. Start creates it on first use, with the project's jars
// (the bridge jar and every jar registered in the build) on its class path, and binds the
// bridge to it with the system class loader as the application loader. Later calls return the
// running JVM; their options are ignored. The JVM is never destroyed: HotSpot cannot be
// started twice in one process.
class EmbeddedJvm {
  public:
    static JavaVM* Start(const JvmOptions& options = {});
    static bool Started();

    // The class path the project's build registered, in order.
    static std::vector<std::string> ProjectClassPath();

    // What the JVM printed through its vfprintf hook since the last call (warnings of
    // -Xcheck:jni among it). The text is also copied to standard error.
    static std::string TakeOutput();
};

}  // namespace store::desktop

/*
 * Turns a finding into text and either writes it to stderr and aborts, or appends it to the JVM's
 * output and returns.
 */
#include "desktop/jvm/JniCheckReport.h"

#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>

#include "desktop/jvm/JvmOutput.h"

namespace store::desktop::jnicheck {

void Fatal(std::string_view function, const std::string& text) {
    // PR_GET_NAME writes at most 16 bytes, terminator included.
    char thread[17] = {};
    prctl(PR_GET_NAME, thread, 0, 0, 0);
    std::string message = "JNI DETECTED ERROR IN APPLICATION: " + text + "\n    in call to " +
                          std::string(function) + "\n    on thread \"" + thread + "\"\n";
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}

void Warn(const std::string& text) {
    AppendJvmOutput(text + "\n");
}

}  // namespace store::desktop::jnicheck

#pragma once

// How the JNI checker reports: a broken rule ends the process with one message, as Android's
// CheckJNI does; a softer finding (HotSpot's kind) goes to the JVM's output as a warning.

#include <string>
#include <string_view>

namespace store::desktop::jnicheck {

// Prints "JNI DETECTED ERROR IN APPLICATION: <text>" with the JNI function and the thread,
// then aborts.
[[noreturn]] void Fatal(std::string_view function, const std::string& text);

// Adds a warning line to what the JVM printed (EmbeddedJvm::TakeOutput).
void Warn(const std::string& text);

}  // namespace store::desktop::jnicheck

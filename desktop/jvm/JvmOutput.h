#pragma once

#include <string>

namespace store::desktop {

// Adds text to what the JVM printed (EmbeddedJvm::TakeOutput) and copies it to standard error,
// as the JVM's own output goes.
void AppendJvmOutput(const std::string& text);

}  // namespace store::desktop

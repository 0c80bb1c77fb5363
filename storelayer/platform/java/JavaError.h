#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "storelayer/platform/FailureTrace.h"

namespace store {

// A failure of the Java bridge itself: no Java environment, no class, no method or overload
// that fits, an ambiguous choice, a call on a null handle.
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A Java exception that a call raised; it has been cleared on the Java side. what() is the
// Java message, or the exception's class name when the message is null. Its stack trace is
// Java's (StackTraceOf, the failure log).
class JavaException : public JavaError, public TracedFailure {
  public:
    JavaException(std::string javaClass, std::optional<std::string> javaMessage,
                  std::string stackTrace);

    const std::string& JavaClass() const { return javaClass_; }
    const std::optional<std::string>& JavaMessage() const { return javaMessage_; }
    // The Java stack trace as printStackTrace writes it.
    const std::string& StackTrace() const override { return stackTrace_; }

  private:
    std::string javaClass_;
    std::optional<std::string> javaMessage_;
    std::string stackTrace_;
};

}  // namespace store

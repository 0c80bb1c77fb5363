#pragma once

#include <exception>
#include <string>

namespace store {

// A failure that carries a stack trace of its own (a Java exception carries Java's). The
// failure log asks a caught exception for one through this, so it needs to know nothing of
// where the failure came from.
class TracedFailure {
  public:
    // As the failure's source writes it (for Java, as printStackTrace does).
    virtual const std::string& StackTrace() const = 0;

  protected:
    TracedFailure() = default;
    TracedFailure(const TracedFailure&) = default;
    TracedFailure& operator=(const TracedFailure&) = default;
    ~TracedFailure() = default;
};

// The best stack trace at hand for a caught exception: its own when it carries one, and what
// C++ knows otherwise (its type and message; C++ keeps no trace of where it was thrown).
std::string StackTraceOf(const std::exception& error);

}  // namespace store

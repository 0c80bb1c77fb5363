#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace store {

// How the layer writes a caught failure: one line, a fixed prefix followed at once by the
// failure's message. Every operation that catches and logs goes through here (the manager,
// the toolkit, the conversions, the ad loads, the hop to the UI thread, the main-thread
// queue), so the texts have one shape.

// what() of a C++ exception (the Java message for a Java exception); "unknown error" for
// anything else.
std::string FailureMessage(const std::exception_ptr& failure);

// An error line: `prefix` + message.
void LogFailure(std::string_view prefix, const std::exception_ptr& failure);

// A warning line: `prefix` + message + "\n" + the failure's stack trace (its own for a
// TracedFailure such as a Java exception, see FailureTrace.h).
void LogWarningWithTrace(std::string_view prefix, const std::exception_ptr& failure);

// Runs `work`; a failure of any kind becomes one error line, `prefix` + message, and
// LoggingFailure returns false.
template <class Work>
bool LoggingFailure(std::string_view prefix, Work&& work) {
    try {
        work();
        return true;
    } catch (...) {
        LogFailure(prefix, std::current_exception());
        return false;
    }
}

}  // namespace store

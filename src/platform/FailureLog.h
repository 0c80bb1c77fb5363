#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace store {

// How the layer writes a caught failure: one line, a fixed prefix followed at once by the
// failure's message. Every operation that catches and logs goes through here, so the texts
// have one shape.

// what() of a C++ exception (the Java message for a Java exception); "unknown error" for
// anything else.
std::string FailureMessage(const std::exception_ptr& failure);

// `prefix` + message, at `level`.
void LogFailure(LogLevel level, std::string_view prefix, const std::exception_ptr& failure);

// `prefix` + message + "\n" + the failure's stack trace (the Java one for Java exceptions),
// at `level`.
void LogFailureWithTrace(LogLevel level, std::string_view prefix,
                         const std::exception_ptr& failure);

// Runs `work`; a failure of any kind becomes one error line, `prefix` + message, and
// LoggingFailure returns false.
template <class Work>
bool LoggingFailure(std::string_view prefix, Work&& work) {
    try {
        work();
        return true;
    } catch (...) {
        LogFailure(LogLevel::Error, prefix, std::current_exception());
        return false;
    }
}

}  // namespace store

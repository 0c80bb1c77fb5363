/*
 * Turns a caught exception into log text by rethrowing it and catching it by type, then writes
 * prefix and text in one Write.
 */
#include "platform/FailureLog.h"

#include "platform/Services.h"
#include "platform/java/JavaError.h"

namespace store {

// `failure` must hold an exception, since rethrowing a null exception_ptr is undefined.
std::string FailureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogFailure(LogLevel level, std::string_view prefix, const std::exception_ptr& failure) {
    std::string line(prefix);
    line += FailureMessage(failure);
    Log().Write(level, line);
}

void LogFailureWithTrace(LogLevel level, std::string_view prefix,
                         const std::exception_ptr& failure) {
    std::string line(prefix);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        line.append(error.what()).append("\n").append(StackTraceOf(error));
    } catch (...) {
        // Without a std::exception there is no trace to add: prefix "Pay: " gives "Pay: unknown
        // error" and a newline.
        line.append(FailureMessage(failure)).append("\n");
    }
    Log().Write(level, line);
}

}  // namespace store

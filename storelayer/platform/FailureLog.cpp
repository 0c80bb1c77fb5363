/*
 * Turns a caught exception into log text by rethrowing it and catching it by type, so the pointer
 * passed in must not be null.
 */
#include "storelayer/platform/FailureLog.h"

#include "storelayer/platform/FailureTrace.h"
#include "storelayer/platform/Log.h"

namespace store {

std::string FailureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogFailure(std::string_view prefix, const std::exception_ptr& failure) {
    std::string line(prefix);
    line += FailureMessage(failure);
    LogError(line);
}

void LogWarningWithTrace(std::string_view prefix, const std::exception_ptr& failure) {
    std::string line(prefix);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        line.append(error.what()).append("\n").append(StackTraceOf(error));
    } catch (...) {
        // Not a std::exception, so no trace is added: with the prefix "Load: " the line is "Load:
        // unknown error" and a newline.
        line.append(FailureMessage(failure)).append("\n");
    }
    LogWarning(line);
}

}  // namespace store

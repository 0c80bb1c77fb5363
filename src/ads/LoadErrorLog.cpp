/*
 * Builds one warning line from a caught exception by rethrowing it to learn its type.
 */
#include "ads/LoadErrorLog.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/java/JavaError.h"

namespace store {

void LogLoadError(std::string_view prefix, std::exception_ptr error) {
    std::string line(prefix);
    try {
        // The pointer must not be null. No separator is added, so "Load: " and "boom" give "Load:
        // boom", then the trace.
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        line.append(caught.what()).append("\n").append(StackTraceOf(caught));
    } catch (...) {
        line.append("unknown error").append("\n");
    }
    LogWarning(line);
}

}  // namespace store

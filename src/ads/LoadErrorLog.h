#pragma once

#include <exception>
#include <string_view>

namespace store {

// The warning of a caught load failure: `prefix`, the error's message, a line feed and the error's
// stack trace (the Java one for Java exceptions).
void LogLoadError(std::string_view prefix, std::exception_ptr error);

}  // namespace store

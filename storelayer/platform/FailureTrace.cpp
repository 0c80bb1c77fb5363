/*
 * Tells the two kinds of exception apart with a run-time cross-cast, which std::exception's
 * virtual members make possible.
 */
#include "storelayer/platform/FailureTrace.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

namespace store {

std::string StackTraceOf(const std::exception& error) {
    if (const auto* traced = dynamic_cast<const TracedFailure*>(&error)) {
        return traced->StackTrace();
    }
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied before the free below; if demangling fails, the mangled name stands in.
    std::string type = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return type + ": " + error.what();
}

}  // namespace store

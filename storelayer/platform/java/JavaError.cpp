#include "storelayer/platform/java/JavaError.h"

#include <cstdlib>
#include <typeinfo>
#include <utility>

#include <cxxabi.h>

namespace store {

JavaException::JavaException(std::string javaClass, std::optional<std::string> javaMessage,
                             std::string stackTrace)
    : JavaError(javaMessage ? *javaMessage : javaClass),
      javaClass_(std::move(javaClass)),
      javaMessage_(std::move(javaMessage)),
      stackTrace_(std::move(stackTrace)) {}

std::string StackTraceOf(const std::exception& error) {
    if (const auto* java = dynamic_cast<const JavaException*>(&error)) {
        return java->StackTrace();
    }
    // C++ keeps no trace of where an exception was thrown: name its type and message.
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return type + ": " + error.what();
}

}  // namespace store

/*
 * Builds the exception that carries a Java failure into C++.
 */
#include "storelayer/platform/java/JavaError.h"

#include <utility>

namespace store {

// The base copies its text before the members move from the parameters; an empty message, unlike
// null, gives an empty what().
JavaException::JavaException(std::string javaClass, std::optional<std::string> javaMessage,
                             std::string stackTrace)
    : JavaError(javaMessage ? *javaMessage : javaClass),
      javaClass_(std::move(javaClass)),
      javaMessage_(std::move(javaMessage)),
      stackTrace_(std::move(stackTrace)) {}

}  // namespace store

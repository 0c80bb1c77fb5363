/*
 * Narrows a native element count to Java's 32-bit int, throwing instead of wrapping: 2147483647
 * passes, 2147483648 throws JavaError.
 */
#include "storelayer/javabridge/JavaConvertUtils.h"

#include <limits>
#include <string>

namespace store::javaconvert {

std::int32_t CountForJava(std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw JavaError("too many elements for a Java array: " + std::to_string(count));
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace store::javaconvert

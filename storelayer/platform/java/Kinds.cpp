/*
 * Maps each Kind to a fixed word for messages; the strings are literals, so callers may keep the
 * pointer and must not free it.
 */
#include "storelayer/platform/java/Kinds.h"

namespace store::java::detail {

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Boolean:
            return "boolean";
        case Kind::Long:
            return "long";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::Text:
            return "text";
        case Kind::Object:
            return "object";
        case Kind::Class:
            return "class";
        case Kind::Proxy:
            return "proxy";
        case Kind::Runnable:
            return "runnable";
        case Kind::IntArray:
            return "int[]";
        case Kind::Void:
            return "nothing";
    }
    // Reached just for values outside the enumerators. With no default case above, compilers can
    // warn when a new Kind lacks its name.
    return "?";
}

}  // namespace store::java::detail

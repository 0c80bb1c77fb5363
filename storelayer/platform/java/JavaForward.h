#pragma once

// The bridge's handle types by name only, for headers that pass them by reference or pointer
// without needing their definitions.

namespace store {

class JArgView;
class JClassRef;
class JObjectRef;

namespace java::detail {
struct ClassInfo;
}  // namespace java::detail

}  // namespace store

#pragma once

#include <stdexcept>
#include <string>

namespace store::desktop {

// Screen data that cannot be applied: an unknown component type or field, a value of the
// wrong kind, a reference to a node that is not there. The message names the culprit.
class ScreenDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace store::desktop

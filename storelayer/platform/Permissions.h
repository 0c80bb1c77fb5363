#pragma once

#include <string>

namespace store {

// Android runtime permissions, by their full names ("android.permission.READ_PHONE_STATE").
class IPermissions {
  public:
    virtual ~IPermissions() = default;
    virtual bool IsGranted(const std::string& permission) const = 0;
    // Shows the system dialog and returns at once; the answer is not awaited.
    virtual void Request(const std::string& permission) = 0;
};

}  // namespace store

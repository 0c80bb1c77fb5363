#pragma once

#include <string>

namespace store {

class IApplication {
  public:
    virtual ~IApplication() = default;
    virtual bool IsMobilePlatform() const = 0;
    virtual void OpenUrl(const std::string& address) = 0;
    // Safe from any thread; the quit takes effect on the main loop.
    virtual void Quit() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

}  // namespace store

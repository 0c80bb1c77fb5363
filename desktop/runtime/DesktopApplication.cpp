/*
 * Keeps opened addresses in a mutex-guarded list, handing readers a copy that later additions
 * cannot disturb, while the screen size sits in atomics.
 */
#include "desktop/runtime/DesktopApplication.h"

namespace store::desktop {

void DesktopApplication::OpenUrl(const std::string& address) {
    std::lock_guard lock(mutex_);
    urls_.push_back(address);
}

void DesktopApplication::SetScreenSize(int width, int height) {
    width_.store(width);
    height_.store(height);
}

std::vector<std::string> DesktopApplication::OpenedUrls() const {
    std::lock_guard lock(mutex_);
    return urls_;
}

}  // namespace store::desktop

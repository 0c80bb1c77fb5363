#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "storelayer/platform/Application.h"

namespace store::desktop {

// Application services of the desktop host. The desktop host plays the phone by default
// (the embedded JVM stands in for Android), so IsMobilePlatform starts true.
class DesktopApplication final : public IApplication {
  public:
    explicit DesktopApplication(bool mobilePlatform = true, int screenWidth = 1080,
                                int screenHeight = 2340)
        : mobile_(mobilePlatform), width_(screenWidth), height_(screenHeight) {}

    bool IsMobilePlatform() const override { return mobile_.load(); }
    void OpenUrl(const std::string& address) override;
    // Only raises a flag; the frame loop sees it and stops.
    void Quit() override { quitRequested_.store(true); }
    int ScreenWidth() const override { return width_.load(); }
    int ScreenHeight() const override { return height_.load(); }

    void SetMobilePlatform(bool mobile) { mobile_.store(mobile); }
    void SetScreenSize(int width, int height);
    // Every address OpenUrl was given, in order.
    std::vector<std::string> OpenedUrls() const;
    bool QuitRequested() const { return quitRequested_.load(); }

  private:
    std::atomic<bool> mobile_;
    std::atomic<int> width_;
    std::atomic<int> height_;
    std::atomic<bool> quitRequested_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
};

}  // namespace store::desktop

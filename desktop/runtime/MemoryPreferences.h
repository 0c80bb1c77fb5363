#pragma once

#include <map>
#include <mutex>
#include <string>

#include "storelayer/platform/Preferences.h"

namespace store::desktop {

// Preferences that live only as long as the object; for tests that do not care about files.
class MemoryPreferences final : public IPreferences {
  public:
    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    bool Has(const std::string& key) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
};

}  // namespace store::desktop

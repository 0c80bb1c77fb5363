/*
 * An integer store looked up by string key, where each read brings its own fallback.
 */
#pragma once

#include <string>

namespace store {

// Persistent integer preferences.
class IPreferences {
  public:
    virtual ~IPreferences() = default;
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
};

}  // namespace store

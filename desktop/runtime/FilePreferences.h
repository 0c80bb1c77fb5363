#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "storelayer/platform/Log.h"
#include "storelayer/platform/Preferences.h"

namespace store::desktop {

// Preferences kept in a small JSON file of integer values. Every SetInt rewrites the file
// atomically: a temporary file in the same folder is written and flushed to disk, renamed over
// the old one, and the folder is flushed, so a crash at any point leaves either the old or the
// new file whole. A missing file is an empty store; an unreadable or damaged one (not one JSON
// object of 32-bit integers, or bytes after it) reads as empty too, is reported by one
// warning, and is replaced by the next write.
class FilePreferences final : public IPreferences {
  public:
    FilePreferences(std::filesystem::path file, ILog& log);

    int GetInt(const std::string& key, int fallback) const override;
    // Throws std::system_error when the file cannot be written; the value is kept in memory.
    void SetInt(const std::string& key, int value) override;

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path TempFile() const;

    // Test hook, run after the temporary file is complete and flushed and before the rename.
    void SetBeforeRenameHook(std::function<void()> hook) { beforeRename_ = std::move(hook); }

  private:
    void Load();
    void WriteFile() const;

    const std::filesystem::path file_;
    ILog& log_;
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
    std::function<void()> beforeRename_;
};

}  // namespace store::desktop

#pragma once

#include <optional>
#include <string>

namespace store::desktop::sim {

// Writes `content` to `path` whole or not at all: into a new file in the same folder, flushed
// to the disk, then renamed over `path`. On any failure the temporary file is removed, what
// was at `path` is left as it was, and the error is returned as one sentence.
std::optional<std::string> WriteWhole(const std::string& path, const std::string& content);

}  // namespace store::desktop::sim

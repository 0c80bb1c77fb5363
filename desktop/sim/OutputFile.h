#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace store::desktop::sim {

// Writes `content` to `path` whole or not at all: into a new file in the same folder, flushed
// to the disk, then renamed over `path`. On any failure the temporary file is removed, what
// was at `path` is left as it was, and the error is returned as one sentence.
std::optional<std::string> WriteWhole(const std::string& path, const std::string& content);

// WriteWhole, or the standard output when `path` is "-" (and nothing when there is no path);
// a failure is said on standard error. False on failure.
bool WriteOutput(const std::optional<std::string>& path, const std::string& content);

// Flushes `out` (the standard output); when it could not be written (a closed pipe, a full
// disk), says so on standard error and returns false.
bool OutputWritten(std::ostream& out);

}  // namespace store::desktop::sim

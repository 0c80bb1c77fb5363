#pragma once

#include <string_view>

namespace store {

enum class LogLevel { Info, Warning, Error };

// The application log. Implementations are safe to call from any thread.
class ILog {
  public:
    virtual ~ILog() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Shorthands that write to the installed host's log.
void LogInfo(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

}  // namespace store

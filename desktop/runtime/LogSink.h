#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "storelayer/platform/Clock.h"
#include "storelayer/platform/Log.h"

namespace store::desktop {

struct LogLine {
    std::int64_t ticks = 0;  // clock time of the write
    LogLevel level = LogLevel::Info;
    std::string thread;  // name of the writing thread
    std::string text;
    // The stamp the order source gave the line (0 without one).
    std::uint64_t order = 0;
};

const char* LevelName(LogLevel level);

// The host's log: keeps every line for tests to read back, and echoes to stderr when asked
// (constructor flag, or the environment variable STORE_LOG_ECHO set to a non-empty value).
// Safe from any thread.
class LogSink final : public ILog {
  public:
    explicit LogSink(const IClock& clock, bool echo = false);

    void Write(LogLevel level, std::string_view line) override;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    // Number of lines whose text equals `text`.
    std::size_t Count(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();
    // Stamps every later line with `source()`, taken as the line is written, so that lines
    // merge with records kept elsewhere (the simulator's timeline). Set before other threads
    // write; an empty function stops stamping.
    void SetOrderSource(std::function<std::uint64_t()> source);

  private:
    const IClock& clock_;
    const bool echo_;
    const std::int64_t startTicks_;
    std::function<std::uint64_t()> orderSource_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace store::desktop

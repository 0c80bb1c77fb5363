/*
 * Keeps an in-memory log that several threads can append to and that callers read back as copies.
 * Write builds a stamped record without the lock, then echoes and stores it under mutex_, the same
 * lock the readers and Clear take. The clock, the echo choice and the start time are fixed at
 * construction.
 */
#include "desktop/runtime/LogSink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "desktop/runtime/ThreadName.h"

namespace store::desktop {
namespace {

bool EchoFromEnvironment() {
    const char* value = std::getenv("STORE_LOG_ECHO");
    return value != nullptr && *value != '\0';
}

}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached by a value that matches no case above, so the echo still has a string to print.
    return "?";
}

LogSink::LogSink(const IClock& clock, bool echo)
    : clock_(clock), echo_(echo || EchoFromEnvironment()), startTicks_(clock.UtcNowTicks()) {}

void LogSink::Write(LogLevel level, std::string_view line) {
    // Time and thread are taken before the lock, so lines from two threads can be stored in
    // another order than their ticks.
    LogLine record{clock_.UtcNowTicks(), level, CurrentThreadName(), std::string(line)};
    // Outside the lock: the source may reach code that logs.
    if (orderSource_) record.order = orderSource_();
    std::lock_guard lock(mutex_);
    // Echoing under the lock keeps stderr in the order of lines_. A second is 10,000,000 ticks: a
    // line written 15,000,000 ticks after construction prints as 1.500.
    if (echo_) {
        double seconds = static_cast<double>(record.ticks - startTicks_) / 1e7;
        std::fprintf(stderr, "[%10.3f] %-7s %-15s %s\n", seconds, LevelName(level),
                     record.thread.c_str(), record.text.c_str());
    }
    lines_.push_back(std::move(record));
}

std::vector<LogLine> LogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogSink::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

// Whole-line equality, not a substring search: with only "saved 3" stored, Contains("saved") is
// false.
bool LogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

std::size_t LogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

std::size_t LogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogSink::SetOrderSource(std::function<std::uint64_t()> source) {
    orderSource_ = std::move(source);
}

void LogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace store::desktop

/*
 * Passes an exception with its own trace, a standard exception and a thrown int to
 * LogWarningWithTrace, and compares the text that reaches a recording log. The log is reached
 * through the installed services, which each test must set before logging and clear afterwards.
 */
#include "storelayer/platform/FailureLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "storelayer/platform/FailureTrace.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/Services.h"

namespace store {
namespace {

// A failure from a source the failure log knows nothing of, carrying its own trace.
class SourceFailure : public std::runtime_error, public TracedFailure {
  public:
    SourceFailure() : std::runtime_error("source refused") {}
    const std::string& StackTrace() const override { return trace_; }

  private:
    std::string trace_ = "SourceError: source refused\n\tat Source.run(Source.java:3)";
};

class RecordingLog final : public ILog {
  public:
    void Write(LogLevel, std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Turns a value into an exception_ptr by really throwing it. Failure is deduced, so the thrown
// object keeps its full type; a parameter of a base type would slice off the trace.
template <class Failure>
std::exception_ptr Caught(Failure failure) {
    try {
        throw failure;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(FailureLog, AWarningCarriesTheFailuresOwnTraceOrWhatCppKnows) {
    RecordingLog log;
    Services services;
    services.log = &log;
    InstallServices(services);
    LogWarningWithTrace("Load failed: ", Caught(SourceFailure()));
    LogWarningWithTrace("Load failed: ", Caught(std::out_of_range("index 3")));
    // An int has no message and no type to report, so "unknown error" stands in and nothing
    // follows the newline.
    LogWarningWithTrace("Load failed: ", Caught(42));
    // The services hold a pointer to the local log, so they are replaced before it goes out of
    // scope.
    InstallServices(Services{});
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Load failed: source refused\nSourceError: source refused\n\tat "
                             "Source.run(Source.java:3)",
                             "Load failed: index 3\nstd::out_of_range: index 3",
                             "Load failed: unknown error\n"}));
}

}  // namespace
}  // namespace store

/*
 * Posts work to a MainThreadQueue and checks what Drain runs, where, in what order and what count
 * it returns. A drain takes on the work already waiting, and leaves what that work posts to the
 * next drain. Work that throws still counts as run, and its failure goes to the installed log,
 * which a recording log replaces for one test.
 */
#include "storelayer/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "storelayer/platform/Services.h"

namespace store {
namespace {

TEST(MainThreadQueue, RunsPostedWorkOnTheDrainingThreadInOrder) {
    MainThreadQueue queue;
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread producer([&] {
        // The work runs after this loop has ended, so i is captured by value; a reference to it
        // would dangle.
        for (int i = 0; i < 3; ++i)
            queue.Post([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // Joining first means all three items are queued when Drain is called, so the count is exactly
    // 3 and not a race.
    producer.join();
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        // Run at once, this would make the first drain return 2 and runs reach 2; it must still be
        // pending when that drain returns.
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

// Writes into a list what the layer logs, for the duration of one test.
class RecordingLog final : public ILog {
  public:
    RecordingLog() : saved_(InstalledServices()) {
        // Starts from the installed services and changes the log alone, so the others stay in
        // place.
        Services services = saved_;
        services.log = this;
        InstallServices(services);
    }
    ~RecordingLog() override { InstallServices(saved_); }
    // The installed services point at this object, and a copy's destructor would restore the saved
    // ones a second time.
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    void Write(LogLevel level, std::string_view line) override {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(level, std::string(line));
    }
    std::vector<std::pair<LogLevel, std::string>> Lines() const {
        // Returns a copy made under the lock, so the caller compares a snapshot that later writes
        // cannot change.
        const std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    Services saved_;
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

// Every item of a frame runs; each failure is reported on its own line, naming what failed,
// and none reaches the frame loop.
TEST(MainThreadQueue, EveryFailureIsLoggedWithWhatFailedAndStopsNothing) {
    const RecordingLog log;
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post("first fallback", [&] {
        ran.push_back("first");
        throw std::invalid_argument("no rectangle");
    });
    queue.Post("reward", [&] {
        ran.push_back("reward");
        throw 42;
    });
    queue.Post([&] { ran.push_back("last"); });
    queue.Post([&] { throw std::runtime_error("unnamed"); });
    std::size_t count = 0;
    EXPECT_NO_THROW(count = queue.Drain());
    // All four items count, though ran lists three: the last one throws without recording itself,
    // and shows up under the default name "main-thread work".
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "reward", "last"}));
    EXPECT_EQ(queue.Pending(), 0u);
    using Line = std::pair<LogLevel, std::string>;
    EXPECT_EQ(log.Lines(), (std::vector<Line>{
                               {LogLevel::Error, "first fallback failed: no rectangle"},
                               {LogLevel::Error, "reward failed: unknown error"},
                               {LogLevel::Error, "main-thread work failed: unnamed"},
                           }));
}

}  // namespace
}  // namespace store

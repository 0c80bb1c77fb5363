/*
 * Checks that integer preferences kept in a JSON file survive restarts, a killed writer and
 * damaged content, and that watchers hear writes. A test writes through one instance and reads
 * through a new one, so a value has to come from the disk and not from memory. The log is part of
 * the contract: damage gives one warning, while a missing file or a leftover temporary one gives
 * none. The last tests wrap a store so that callbacks run on each write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/runtime/FilePreferences.h"
#include "desktop/runtime/LogSink.h"
#include "desktop/runtime/MemoryPreferences.h"
#include "desktop/runtime/ThreadName.h"
#include "desktop/runtime/VirtualClock.h"
#include "desktop/runtime/WatchedPreferences.h"

namespace store::desktop {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes so that two states of a file can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FilePreferencesTest : public ::testing::Test {
  protected:
    // The process id and test name in the folder name keep parallel runs apart, and the folder is
    // emptied first in case an earlier run left files behind.
    FilePreferencesTest()
        : folder(fs::path(::testing::TempDir()) /
                 ("prefs_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FilePreferencesTest() override { fs::remove_all(folder); }

    fs::path folder;
    // Built from the folder, and the log from the clock, so the declaration order of these members
    // matters.
    fs::path file = folder / "prefs.json";
    VirtualClock clock;
    LogSink log{clock};
};

TEST_F(FilePreferencesTest, ValuesSurviveANewInstance) {
    {
        FilePreferences prefs(file, log);
        EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", 0), 0);
        prefs.SetInt("IsAgreePrivacy", 1);
        prefs.SetInt("Other", -5);
    }
    FilePreferences again(file, log);
    EXPECT_EQ(again.GetInt("IsAgreePrivacy", 0), 1);
    EXPECT_EQ(again.GetInt("Other", 0), -5);
    EXPECT_EQ(again.GetInt("Absent", 3), 3);
    // A completed write leaves no temporary file behind.
    EXPECT_FALSE(fs::exists(again.TempFile()));
    EXPECT_EQ(log.Lines().size(), 0u);  // a missing file is a first run, not damage
}

TEST_F(FilePreferencesTest, AWriterKilledBeforeTheRenameLeavesTheOldValueIntact) {
    {
        FilePreferences prefs(file, log);
        prefs.SetInt("IsAgreePrivacy", 1);
    }
    std::string before = Read(file);

    // SIGKILL ends the whole process, so the interrupted write happens in a child while the parent
    // inspects what is left on disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FilePreferences prefs(file, log);
        // The hook fires between writing the temporary file and renaming it. Should it fail to
        // fire, _exit ends the child without running the fixture's destructor, which would delete
        // the folder the parent still needs, and the signal check below then fails.
        prefs.SetBeforeRenameHook([] { ::raise(SIGKILL); });
        prefs.SetInt("IsAgreePrivacy", 7);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    FilePreferences prefs(file, log);
    EXPECT_TRUE(fs::exists(prefs.TempFile()));  // the crash came after the temp write
    EXPECT_NE(Read(prefs.TempFile()).find('7'), std::string::npos);
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", 0), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    prefs.SetInt("IsAgreePrivacy", 2);  // the stale temp file does not get in the way
    EXPECT_EQ(FilePreferences(file, log).GetInt("IsAgreePrivacy", 0), 2);
}

TEST_F(FilePreferencesTest, ADamagedFileReadsAsAbsentWarnsOnceAndIsReplaced) {
    using namespace std::string_literals;
    // The s suffix keeps each string's full length; as a plain C string, the text would stop at
    // its first NUL byte. Do not put a digit straight after \0, as it would become part of the
    // octal escape.
    for (const std::string& damage : {
             "{\"IsAgreePrivacy\": 1"s,
             "[1, 2]"s,
             "{\"IsAgreePrivacy\": \"1\"}"s,
             "{\"IsAgreePrivacy\": 1.5}"s,
             "\x01\x02garbage"s,
             "{\"IsAgreePrivacy\": 1} 2"s,
             // out of the 32-bit range, on both sides and through the unsigned numbers
             "{\"IsAgreePrivacy\": 2147483648}"s,
             "{\"IsAgreePrivacy\": -2147483649}"s,
             "{\"IsAgreePrivacy\": 4294967296}"s,
             "{\"IsAgreePrivacy\": 4294967297}"s,
             "{\"IsAgreePrivacy\": 9223372036854775808}"s,
             "{\"IsAgreePrivacy\": 18446744073709551615}"s,
             "{\"IsAgreePrivacy\": 18446744073709551617}"s,
             // a NUL byte ends the text for the JSON reader: what follows must not be lost
             "{\"IsAgreePrivacy\": 1}\0"s,
             "{\"IsAgreePrivacy\": 1}\0{\"Other\": 2}"s,
             "{\"IsAgreePrivacy\": 1\0}"s,
         }) {
        SCOPED_TRACE(::testing::PrintToString(damage));
        // All cases share one log, so it is emptied before each to make the counts below belong to
        // a single file.
        log.Clear();
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the store opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        FilePreferences prefs(file, log);
        EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", 0), 0);
        // A second default tells "absent" from a stored 0. Cut to 32 bits, 4294967296 becomes 0
        // and would pass the check above, but it cannot pass as -1.
        EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", -1), -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);

        prefs.SetInt("IsAgreePrivacy", 1);
        FilePreferences again(file, log);
        EXPECT_EQ(again.GetInt("IsAgreePrivacy", 0), 1);
        // Nothing is rescued from the damaged text, not even the Other value after the NUL byte.
        EXPECT_EQ(again.GetInt("Other", 0), 0);
        EXPECT_EQ(log.Lines().size(), 1u);  // the replaced file is sound
    }
}

TEST_F(FilePreferencesTest, TheWholeIntRangeAndHandWrittenSpacingReadBack) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "\n { \"Max\": 2147483647,\t\"Min\": -2147483648, \"Zero\": -0 }\r\n\n";
    FilePreferences prefs(file, log);
    EXPECT_EQ(prefs.GetInt("Max", 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(prefs.GetInt("Min", 0), -2147483647 - 1);
    // The default of 5 shows that -0 was really read as 0.
    EXPECT_EQ(prefs.GetInt("Zero", 5), 0);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(FilePreferencesTest, AnUnwritableFolderFailsTheWriteLoudly) {
    FilePreferences prefs(folder / "missing" / "prefs.json", log);
    // Opening a store in a missing folder succeeds; the first write is what throws.
    EXPECT_THROW(prefs.SetInt("IsAgreePrivacy", 1), std::system_error);
    EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", 0), 1);  // the run goes on with the value
}

// What a watcher heard, with the value the store held at that moment.
struct Heard {
    std::string key;
    int value;
    std::string thread;
    int storedThen;
    bool operator==(const Heard&) const = default;
};

TEST_F(FilePreferencesTest, WatchersHearEachWriteBeforeTheStoreAndAFailedOneToo) {
    WatchedPreferences prefs(std::make_unique<FilePreferences>(folder / "missing" / "p.json", log));
    std::vector<Heard> heard;
    // Reads the store from inside the callback. The -1 default comes back when the new value is
    // not yet stored, which is how the order of hearing and storing is observed.
    const int id = prefs.Watch([&](const PreferenceWrite& write) {
        heard.push_back({write.key, write.value, write.thread, prefs.GetInt(write.key, -1)});
    });
    // The folder is missing: the store throws to the writer, and the write was still heard.
    EXPECT_THROW(prefs.SetInt("IsAgreePrivacy", 1), std::system_error);
    EXPECT_EQ(prefs.GetInt("IsAgreePrivacy", 0), 1);
    prefs.Unwatch(id);
    EXPECT_THROW(prefs.SetInt("Other", 2), std::system_error);
    // One record is expected: the second write came after Unwatch, even though it failed in the
    // same way.
    EXPECT_EQ(heard, (std::vector<Heard>{{"IsAgreePrivacy", 1, CurrentThreadName(), -1}}));
}

TEST(WatchedPreferences, AWatcherMayUnwatchItselfWhileItHearsAWrite) {
    WatchedPreferences prefs(std::make_unique<MemoryPreferences>());
    int heard = 0;
    // Declared ahead of the callback, which captures it by reference. Watch has returned and
    // filled it in by the time a write triggers the callback.
    int id = 0;
    id = prefs.Watch([&](const PreferenceWrite&) {
        ++heard;
        prefs.Unwatch(id);
    });
    prefs.SetInt("A", 1);
    prefs.SetInt("A", 2);
    EXPECT_EQ(heard, 1);
    // The second write still reaches the store after the watcher has removed itself.
    EXPECT_EQ(prefs.GetInt("A", 0), 2);
}

}  // namespace
}  // namespace store::desktop

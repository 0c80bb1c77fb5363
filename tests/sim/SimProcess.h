#pragma once

// Runs the store-sim program of this build as a child process, for the tests that judge what
// a user of the command line sees: its exit status, its output, how long it took.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace store::desktop::sim {

struct SimExit {
    int status = -1;  // the exit status; -1: ended by a signal (or by the time limit)
    bool timedOut = false;
    std::string out;
    std::string err;
    std::chrono::duration<double> took{};
};

// Runs store-sim with `args` and `input` on its standard input; ends it after `limit`. Its
// standard output goes to `outputFile` when one is named (like /dev/full), else into `out`.
SimExit RunSim(const std::vector<std::string>& args, const std::string& input = "",
               std::chrono::seconds limit = std::chrono::seconds(60),
               const std::string& outputFile = "");

// A fresh folder for one test's files, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes `content` to a file of that name in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace store::desktop::sim

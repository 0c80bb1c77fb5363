#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace store::desktop::sim {

// --record: what the player and the store panel did, as a scenario file that `store-sim FILE`
// replays record for record. The scenario played first is copied at the top, unchanged, so
// that its lines keep their numbers (the records name answers by line); each action follows
// as `at <ms>ms COMMAND` at the virtual time it ran. Each action is parsed as the line it will
// have in the file, so that the window's records and the replay's name the same lines.
class ScenarioRecorder {
  public:
    // `opening`: the text of the scenario played before the window (may be empty).
    explicit ScenarioRecorder(const std::string& opening);

    // The line number the next action gets.
    int NextLine() const { return nextLine_; }
    void Add(std::int64_t millis, const std::string& command);
    // A line with no time: the launch the window makes when no scenario made one.
    void AddUntimed(const std::string& command) { Line(command); }
    // The session ended at `millis` with the app running: the replay runs its frames up to
    // there too (and then settles for one second, as the window does on leaving).
    void End(std::int64_t millis);
    const std::string& Text() const { return text_; }

  private:
    void Line(const std::string& line);

    std::string text_;
    int nextLine_ = 1;
};

}  // namespace store::desktop::sim

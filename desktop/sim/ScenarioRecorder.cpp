/*
 * Builds the replay text by appending whole lines, moving one counter along with each, so that the
 * counter stays the number of the next line.
 */
#include "desktop/sim/ScenarioRecorder.h"

#include <algorithm>

namespace store::desktop::sim {

ScenarioRecorder::ScenarioRecorder(const std::string& opening) : text_(opening) {
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    nextLine_ = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
    Line("# played by hand in store-sim --window from here");
}

void ScenarioRecorder::Line(const std::string& line) {
    text_ += line + "\n";
    ++nextLine_;
}

void ScenarioRecorder::Add(std::int64_t millis, const std::string& command) {
    Line("at " + std::to_string(millis) + "ms " + command);
}

void ScenarioRecorder::End(std::int64_t millis) {
    Line("at " + std::to_string(millis) + "ms");
}

}  // namespace store::desktop::sim

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store::desktop::sim::window {

// --window-script: input for the window at virtual times, one line each, for tests:
//
//   TIME tap X Y        a click on the phone at screen pixel X,Y (origin bottom-left)
//   TIME click X Y      a click at window pixel X,Y
//   TIME press LABEL    a click on the window's control of that label (the rest of the line)
//   TIME node PATH      a click on the middle of the phone's drawing of that node
//   TIME key NAME       escape, backspace or space
//   TIME shot FILE      a screenshot of the window as PNG
//   TIME quit           leaves the window
//
// TIME is a duration of the scenario language (`2s`, `1500ms`), virtual time since the launch.
// `#` starts a comment line. The clicks and keys become SDL events pushed into the window's
// own event queue, so that they take the path a person's do.
struct ScriptStep {
    std::int64_t millis = 0;
    std::string verb;
    std::string text;  // LABEL, NAME or FILE
    float x = 0;
    float y = 0;
    int line = 0;
};

// Reads the file; throws std::runtime_error naming file:line on a bad line, or when the times
// go backwards.
std::vector<ScriptStep> ReadWindowScript(const std::string& file);

}  // namespace store::desktop::sim::window

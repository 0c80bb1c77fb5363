/*
 * Turns a script's text into a list of timed steps, one line at a time, and stops at the first bad
 * line with an exception that names the file and line. Each line passes through the same order of
 * checks: time, order against the step before, verb, then what the verb needs. Steps reach the
 * list only when they have passed them all.
 */
#include "desktop/sim/window/WindowScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim::window {

std::vector<ScriptStep> ReadWindowScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::vector<ScriptStep> steps;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        std::istringstream line(text);
        std::string time;
        if (!(line >> time) || time[0] == '#') continue;
        ScriptStep step;
        step.line = number;
        try {
            step.millis = static_cast<std::int64_t>(ParseDurationOption(time, "the step's time"));
        } catch (const std::exception& e) {
            throw std::runtime_error(where + e.what());
        }
        // Equal times pass and keep their file order; `1500ms` after `2s` throws, as 1500 < 2000.
        if (!steps.empty() && step.millis < steps.back().millis)
            throw std::runtime_error(where + "the time goes back from the line before");
        line >> step.verb;
        if (step.verb == "tap" || step.verb == "click") {
            if (!(line >> step.x >> step.y))
                throw std::runtime_error(where + step.verb + " takes two numbers, X and Y");
        } else if (step.verb == "press" || step.verb == "node" || step.verb == "key" ||
                   step.verb == "shot") {
            // Takes the rest of the line, inner and trailing spaces included, so `key escape `
            // with a space at its end is refused below.
            std::getline(line >> std::ws, step.text);
            if (step.text.empty()) throw std::runtime_error(where + step.verb + " needs its word");
            if (step.verb == "key" && step.text != "escape" && step.text != "backspace" &&
                step.text != "space")
                throw std::runtime_error(where + "key takes escape, backspace or space");
        } else if (step.verb != "quit") {
            throw std::runtime_error(
                where + "expected tap, click, press, node, key, shot or quit, found '" + step.verb +
                "'");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace store::desktop::sim::window

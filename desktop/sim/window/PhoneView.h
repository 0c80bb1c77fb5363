#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/runtime/Runtime.h"

namespace store::desktop::sim::window {

// Where the phone's screen sits in the window: screen pixels (origin bottom-left, as the
// runtime has them) to window pixels (origin top-left) and back.
struct PhoneFrame {
    ImVec2 origin;    // the window position of the screen's top-left corner
    float scale = 1;  // window pixels per screen pixel
    float width = 0;  // the screen, in screen pixels
    float height = 0;

    ImVec2 ToWindow(Vec2 screen) const {
        return {origin.x + screen.x * scale, origin.y + (height - screen.y) * scale};
    }
    Vec2 ToScreen(ImVec2 at) const {
        return {(at.x - origin.x) / scale, height - (at.y - origin.y) / scale};
    }
    ImVec2 Max() const { return {origin.x + width * scale, origin.y + height * scale}; }
    bool Holds(ImVec2 at) const {
        const ImVec2 max = Max();
        return at.x >= origin.x && at.x < max.x && at.y >= origin.y && at.y < max.y;
    }
};

// A place of the phone that takes a click, and the scenario line the click is.
struct HitBox {
    ImVec2 min;
    ImVec2 max;
    std::string line;
    bool Holds(ImVec2 at) const {
        return at.x >= min.x && at.x < max.x && at.y >= min.y && at.y < max.y;
    }
};

// The topmost box that holds the point (later boxes lie above earlier ones), or null.
const HitBox* HitAt(const std::vector<HitBox>& boxes, ImVec2 at);

// A scenario text value: the text in quotes, with its quotes and backslashes escaped.
std::string Quoted(const std::string& text);

// Draws the runtime's active nodes as the runtime has them: nodes with a rectangle at it, the
// others (texts, buttons of screens laid out by the game's own code) one under another from
// the top, popups last in a box above their screen. Returns where a click taps which node:
// `player tap PATH x=.. y=..` at the screen position for a node with a rectangle or a link of
// a rich text, `player tap PATH` for one without.
// `seen` is told every text drawn (for the font). With `showHidden`, the hidden nodes too,
// faint and taking no clicks (a hidden popup not).
using TextSeen = std::function<void(std::string_view)>;
std::vector<HitBox> DrawPhone(ImDrawList& draw, Runtime& runtime, const PhoneFrame& frame,
                              const TextSeen& seen, bool showHidden = false);

}  // namespace store::desktop::sim::window

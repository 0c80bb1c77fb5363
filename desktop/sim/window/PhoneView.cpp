/*
 * Draws the runtime's node tree as a phone screen and returns the areas that can be tapped, each
 * with the `player tap` line it stands for. DrawPhone fills the background and lets a Painter walk
 * the roots: nodes with a rectangle are drawn where they are, others are laid out line by line
 * from the top, and popups come last. Screen coordinates have y growing upwards and are flipped on
 * the way to the window. HitAt and Quoted serve the callers that turn a click into a command.
 */
#include "desktop/sim/window/PhoneView.h"

#include <algorithm>
#include <cmath>

#include "desktop/runtime/Node.h"

namespace store::desktop::sim::window {
namespace {

constexpr ImU32 kScreen = IM_COL32(250, 250, 246, 255);
constexpr ImU32 kInk = IM_COL32(30, 30, 36, 255);
constexpr ImU32 kButton = IM_COL32(70, 130, 200, 255);
constexpr ImU32 kButtonInk = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kOutline = IM_COL32(170, 170, 180, 255);
constexpr ImU32 kLink = IM_COL32(20, 90, 220, 255);
constexpr ImU32 kPopup = IM_COL32(235, 240, 250, 255);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 90);
constexpr ImU32 kGhost = IM_COL32(200, 150, 150, 160);

// Screen pixels a laid-out line takes, and the margin of laid-out nodes.
constexpr float kLineHeight = 120;
// A popup's box is inset by this much on either side, and laid-out lines by twice as much.
constexpr float kMargin = 60;

bool Tappable(const Node& node) {
    return node.FindComponent("Button") != nullptr ||
           node.FindComponent("NavigationButton") != nullptr;
}

// Removes the link tags and keeps what is between them: "see <link>terms</link>" becomes "see
// terms". Each pass shortens the text, so the loop ends.
std::string Plain(std::string text) {
    for (const char* tag : {"<link>", "</link>"}) {
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, std::char_traits<char>::length(tag));
    }
    return text;
}

// The tail of `text` that fits `height` when wrapped at `width`: a log keeps its newest lines.
std::string Fitting(const std::string& text, float width, float height) {
    // Drops whole lines from the front and measures again: with room for two rows, "a\nb\nc"
    // becomes "b\nc". A last line that is too tall even alone leaves nothing.
    std::string shown = text;
    while (!shown.empty() && ImGui::CalcTextSize(shown.c_str(), nullptr, false, width).y > height) {
        const auto line = shown.find('\n');
        shown = line == std::string::npos ? std::string() : shown.substr(line + 1);
    }
    return shown;
}

// Holds references to the draw list, the frame and the callback, so it must not outlive the call
// that made it. StartFlow comes first, then Screen, then Take. The boxes grow in drawing order, so
// what lies on top is also found first by HitAt.
class Painter {
  public:
    Painter(ImDrawList& draw, const PhoneFrame& frame, const TextSeen& seen, bool showHidden)
        : draw_(draw), frame_(frame), seen_(seen), showHidden_(showHidden) {}

    // Moves the boxes out, so it is the last call on a painter.
    std::vector<HitBox> Take() { return std::move(boxes_); }

    // Popups are collected during the walk and drawn after all the roots; a popup under the first
    // root would otherwise be covered by the second.
    void Screen(const std::vector<Node*>& roots) {
        std::vector<Node*> popups;
        for (Node* root : roots) Walk(*root, popups);
        for (Node* popup : popups) Popup(*popup);
    }

  private:
    // A hidden node and what is under it are drawn only when asked for, faint and taking no
    // clicks; a hidden popup never (it would cover the screen).
    void Walk(Node& node, std::vector<Node*>& popups) {
        if (node.Destroyed() || node.DestroyPending()) return;
        // The flag stays set for everything below a hidden node and is put back at the end, so the
        // next sibling is not drawn faint as well.
        const bool ghost = ghost_;
        if (!node.Shown()) {
            if (!showHidden_) return;
            ghost_ = true;
        }
        if (node.FindComponent("Popup") != nullptr) {
            // The walk stops at a popup; Popup goes through its children later.
            if (!ghost_) popups.push_back(&node);
        } else {
            // The parent is painted before its children, which puts a child's drawing and its
            // click area above the parent's.
            Paint(node);
            for (const auto& child : node.Children()) Walk(*child, popups);
        }
        ghost_ = ghost;
    }

    // The colour of a hidden node's drawing.
    ImU32 C(ImU32 colour) const { return ghost_ ? kGhost : colour; }

    void Click(HitBox box) {
        if (!ghost_) boxes_.push_back(std::move(box));
    }

    void Popup(Node& node) {
        const ImVec2 min = frame_.origin;
        draw_.AddRectFilled(min, frame_.Max(), kShade);
        // The box spans 30% to 70% of the height. On a screen 1920 high its top is at y 1344 and
        // its bottom at 576.
        const float top = frame_.height * 0.7f;
        const ImVec2 boxMin = frame_.ToWindow({kMargin, top});
        const ImVec2 boxMax = frame_.ToWindow({frame_.width - kMargin, frame_.height * 0.3f});
        draw_.AddRectFilled(boxMin, boxMax, kPopup, 8);
        draw_.AddRect(boxMin, boxMax, kOutline, 8);
        // Lines laid out inside the popup start below its top edge. The old position is restored
        // so that the popup does not shift what is laid out after it.
        const float saved = flowTop_;
        flowTop_ = top - kMargin;
        // Popups found inside this one are drawn after its other contents, and so above them.
        std::vector<Node*> inner;
        Paint(node);
        for (const auto& child : node.Children()) Walk(*child, inner);
        for (Node* popup : inner) Popup(*popup);
        flowTop_ = saved;
    }

    // The next laid-out line of `lines` lines, in screen pixels.
    ScreenRect Flow(float lines) {
        // The position moves down by the full height, while the returned area is 85% of it, which
        // leaves a gap between lines. From 1860, one line gives y 1740 and height 102, and 18
        // pixels stay free above it.
        const float height = kLineHeight * lines;
        flowTop_ -= height;
        return {kMargin * 2, flowTop_, frame_.width - kMargin * 4, height * 0.85f};
    }

    // The flip between the two systems: the area's y is its bottom edge, so the window's top-left
    // corner comes from y + height.
    void Box(const ScreenRect& area, ImVec2& min, ImVec2& max) const {
        min = frame_.ToWindow({area.x, area.y + area.height});
        max = frame_.ToWindow({area.x + area.width, area.y});
    }

    void Paint(Node& node) {
        auto* rect = node.RectPartOrNull();
        auto* rich = node.RichOrNull();
        const std::string text = node.Text()    ? node.Text()->Text()
                                 : node.Input() ? node.Input()->Text()
                                                : "";
        const bool tappable = Tappable(node);
        // Reported before the early returns, so the callback also gets the text of nodes that draw
        // nothing, empty text included.
        if (seen_) seen_(text);
        if (rich != nullptr) {
            Rich(node, *rich);
            return;
        }
        // A mere container draws nothing and takes no line; Walk still visits its children.
        if (rect == nullptr && text.empty() && !tappable) return;
        ScreenRect area;
        if (rect != nullptr) {
            // Without an enclosing root scale the size is taken as it stands. The pivot is treated
            // as the centre: 200 by 100 at scale 0.5 around (540, 960) gives 100 by 50 from (490,
            // 935).
            const float scale = rect->EnclosingRootScale().value_or(1.0f);
            const Vec2 size = rect->Size();
            const Vec2 pivot = rect->PivotScreenPosition();
            area = {pivot.x - size.x * scale / 2, pivot.y - size.y * scale / 2, size.x * scale,
                    size.y * scale};
        } else {
            // The text is measured in window pixels, so the width and the line height are scaled
            // to match. At scale 0.25 a line offers 25.5 pixels; text 40 high needs 1.57 of them
            // and gets 2. Empty text still takes one.
            const float width = frame_.width - kMargin * 4;
            const float lines =
                tappable ? 1.0f
                         : std::max(1.0f, std::ceil(ImGui::CalcTextSize(text.c_str(), nullptr,
                                                                        false, width * frame_.scale)
                                                        .y /
                                                    (kLineHeight * frame_.scale * 0.85f)));
            area = Flow(lines);
        }
        ImVec2 min;
        ImVec2 max;
        Box(area, min, max);
        if (tappable) {
            // A hidden button is just an outline, since a filled one would cover what is shown
            // beneath it.
            draw_.AddRectFilled(min, max, ghost_ ? IM_COL32(0, 0, 0, 0) : kButton, 6);
            if (ghost_) draw_.AddRect(min, max, kGhost, 6);
            // A button without text of its own, such as one whose caption is a child node, shows
            // its name.
            const std::string label = text.empty() ? node.Name() : text;
            const ImVec2 size = ImGui::CalcTextSize(label.c_str());
            draw_.AddText({(min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2},
                          C(kButtonInk), label.c_str());
            // A node with a rectangle also gets its pivot, rounded to whole pixels, as the tap
            // point. A laid-out node has no real place on the screen, so its line names the path
            // alone.
            HitBox box{min, max, "player tap " + Quoted(node.Path())};
            if (rect != nullptr) {
                const Vec2 pivot = rect->PivotScreenPosition();
                box.line += " x=" + std::to_string(std::lround(pivot.x)) +
                            " y=" + std::to_string(std::lround(pivot.y));
            }
            Click(std::move(box));
            return;
        }
        if (rect != nullptr) draw_.AddRect(min, max, C(kOutline), 4);
        // Leaves 4 pixels free on either side, matching the offset at which the text is drawn.
        const float width = max.x - min.x - 8;
        const std::string shown = Fitting(text, width, max.y - min.y - 8);
        draw_.PushClipRect(min, max, true);
        draw_.AddText(nullptr, 0, {min.x + 4, min.y + 4}, C(kInk), shown.c_str(), nullptr, width);
        draw_.PopClipRect();
    }

    // The text on the line of its links (or laid out when it has none); each link underlined
    // at the area the runtime gave it, a tap there at the area's centre.
    void Rich(Node& node, const RichTextBox& rich) {
        const auto& links = rich.Links();
        const std::string plain = Plain(rich.Text());
        if (seen_) seen_(plain);
        ImVec2 min;
        ImVec2 max;
        // With no link to give a position, the text takes a single laid-out line, however long it
        // is.
        if (links.empty()) {
            Box(Flow(1), min, max);
            draw_.AddText(nullptr, 0, min, C(kInk), plain.c_str(), nullptr, max.x - min.x);
            return;
        }
        // The line above the links' row.
        const auto& first = links.front().area;
        // With y growing upwards, y + height is the top edge of the first link, so the text's box
        // stands directly on it.
        Box({kMargin * 2, first.y + first.height, frame_.width - kMargin * 4, kLineHeight}, min,
            max);
        draw_.AddText(nullptr, 0, min, C(kInk), plain.c_str(), nullptr, max.x - min.x);
        for (const auto& link : links) {
            Box(link.area, min, max);
            draw_.AddText(min, C(kLink), link.text.c_str());
            draw_.AddLine({min.x, max.y - 2}, {max.x, max.y - 2}, C(kLink));
            // A node may hold several links under one path, so the tap's coordinates are what
            // tells them apart.
            const float x = link.area.x + link.area.width / 2;
            const float y = link.area.y + link.area.height / 2;
            Click({min, max,
                   "player tap " + Quoted(node.Path()) + " x=" + std::to_string(std::lround(x)) +
                       " y=" + std::to_string(std::lround(y))});
        }
    }

    ImDrawList& draw_;
    const PhoneFrame& frame_;
    const TextSeen& seen_;
    const bool showHidden_;
    bool ghost_ = false;
    std::vector<HitBox> boxes_;
    float flowTop_ = 0;

  public:
    // Puts the first laid-out line just under the top margin. Until it is called the position is
    // 0, and lines would land below the screen.
    void StartFlow() { flowTop_ = frame_.height - kMargin; }
};

}  // namespace

const HitBox* HitAt(const std::vector<HitBox>& boxes, ImVec2 at) {
    // Searched from the back because later boxes were drawn over earlier ones. The result points
    // into the vector and is good only while that stays alive and unchanged.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if (box->Holds(at)) return &*box;
    return nullptr;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    // Quotes and backslashes get a backslash in front, and a line break becomes the two characters
    // \n, so the text stays one quoted word on a single command line.
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<HitBox> DrawPhone(ImDrawList& draw, Runtime& runtime, const PhoneFrame& frame,
                              const TextSeen& seen, bool showHidden) {
    draw.AddRectFilled(frame.origin, frame.Max(), kScreen);
    Painter painter(draw, frame, seen, showHidden);
    painter.StartFlow();
    painter.Screen(runtime.Roots());
    // Drawn last and one pixel outside the frame, so that nothing on the screen covers the border.
    draw.AddRect({frame.origin.x - 1, frame.origin.y - 1}, {frame.Max().x + 1, frame.Max().y + 1},
                 kOutline);
    return painter.Take();
}

}  // namespace store::desktop::sim::window

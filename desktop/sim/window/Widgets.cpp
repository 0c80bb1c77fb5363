/*
 * Draws ImGui controls and stores the centre of each under its full label, "##" part included, for
 * Centre to look up.
 */
#include "desktop/sim/window/Widgets.h"

namespace store::desktop::sim::window {

void Widgets::Note(const std::string& label) {
    // ImGui gives the rectangle of the last item, so nothing may be drawn in between. Corners (10,
    // 20) and (110, 40) give (60, 30).
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    centres_[label] = {(min.x + max.x) / 2, (min.y + max.y) / 2};
}

std::optional<ImVec2> Widgets::Centre(const std::string& label) const {
    const auto found = centres_.find(label);
    if (found == centres_.end()) return std::nullopt;
    return found->second;
}

bool Widgets::Button(const std::string& label) {
    const bool pressed = ImGui::Button(label.c_str());
    Note(label);
    return pressed;
}

bool Widgets::Radio(const std::string& label, int& value, int choice) {
    const bool pressed = ImGui::RadioButton(label.c_str(), &value, choice);
    Note(label);
    return pressed;
}

}  // namespace store::desktop::sim::window

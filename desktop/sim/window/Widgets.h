#pragma once

#include <imgui.h>

#include <map>
#include <optional>
#include <string>

namespace store::desktop::sim::window {

// Where each named control of the window was drawn in the last frame, so that a window script
// can click it by its label through the same mouse events a person makes.
class Widgets {
  public:
    // Notes the last item drawn under `label`.
    void Note(const std::string& label);
    // The centre of the control of that label as last drawn; none when it was not drawn.
    std::optional<ImVec2> Centre(const std::string& label) const;

    // An ImGui button that is noted.
    bool Button(const std::string& label);
    bool Radio(const std::string& label, int& value, int choice);

  private:
    std::map<std::string, ImVec2> centres_;
};

}  // namespace store::desktop::sim::window

/*
 * Draws the controls and returns, as scenario lines, what was asked for in this frame; it runs
 * none of them itself. Edits to an ad kind gather in its kinds_ entry over many frames and become
 * one line, built by KindLine, when its apply button is pressed. The login, exit and delivery
 * controls give their line at once. Buttons and radios go through Widgets, which finds them by
 * full label, so those labels must differ across the whole panel.
 */
#include "desktop/sim/window/StorePanel.h"

#include <imgui.h>

#include <initializer_list>
#include <string>

#include "desktop/sim/Summary.h"

namespace store::desktop::sim::window {
namespace {

std::string Ms(int millis) {
    return std::to_string(millis) + "ms";
}

// One choice of a kind's header: radio buttons on a line, the kind in their ids.
void RadioRow(Widgets& widgets, const std::string& kind, std::initializer_list<const char*> labels,
              int& value) {
    // The position of a label is the value it stores, so the order must match the numbers in
    // KindAnswer: "no fill" sets 1. ImGui hides what follows "##", so "fill##splash" shows as
    // "fill".
    int index = 0;
    for (const char* label : labels) {
        if (index > 0) ImGui::SameLine();
        widgets.Radio(label + ("##" + kind), value, index++);
    }
}

}  // namespace

// With answer 3 and behaviour 1, the other fields at their defaults, "splash" gives "store splash
// fill-rate 50% latency=500ms code=40218 skips 2000ms". Answers 1 and 2 return early, without any
// behaviour.
std::string StorePanel::KindLine(const std::string& kind, const KindAnswer& a) const {
    std::string line = "store " + kind;
    const std::string latency = " latency=" + Ms(a.latencyMs);
    switch (a.answer) {
        case 1:
            return line + " nofill code=" + std::to_string(a.code) + latency;
        case 2:
            return line + " showfail code=" + std::to_string(a.code) + latency;
        case 3:
            line += " fill-rate " + std::to_string(a.fillRate) + "%" + latency +
                    " code=" + std::to_string(a.code);
            break;
        default:
            line += " fill" + latency;
    }
    // What a closing player does is a skip in a splash ad; banners and native templates
    // report no close.
    const bool closes = kind != "banner" && kind != "nativeTemplate";
    // Watching adds no words. Closing a banner or native template matches no branch either, so its
    // line reads as if the ad were watched.
    if (a.behaviour == 1 && closes)
        line += (kind == "splash" ? " skips " : " closes ") + Ms(a.afterMs);
    else if (a.behaviour == 2)
        line += " clicks " + Ms(a.afterMs);
    else if (a.behaviour == 3)
        line += " ignores";
    return line;
}

std::vector<std::string> StorePanel::Draw(Widgets& widgets) {
    std::vector<std::string> lines;
    for (const auto& kind : AdKinds()) {
        // The first draw creates the entry with its defaults; the controls then edit it through
        // this reference, so values last between frames.
        KindAnswer& a = kinds_[kind];
        const bool open = ImGui::CollapsingHeader(kind.c_str());
        // Noted even when collapsed, so that a script can open the header, and before other items
        // since Note reads the last one drawn.
        widgets.Note(kind);
        if (!open) continue;
        // Fields such as "code" repeat under each open kind; the pushed id keeps ImGui from
        // treating them as one control.
        ImGui::PushID(kind.c_str());
        RadioRow(widgets, kind, {"fill", "no fill", "show fails", "fill rate"}, a.answer);
        ImGui::SetNextItemWidth(120);
        ImGui::InputInt("code", &a.code);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(120);
        ImGui::InputInt("latency ms", &a.latencyMs, 100);
        // InputInt has no lower bound, and a negative number would end up in the line.
        if (a.latencyMs < 0) a.latencyMs = 0;
        if (a.answer == 3) ImGui::SliderInt("fill %", &a.fillRate, 0, 100);
        ImGui::TextUnformatted("next ad:");
        ImGui::SameLine();
        RadioRow(widgets, kind, {"watches", "closes early", "clicks", "ignores"}, a.behaviour);
        if (a.behaviour == 1 || a.behaviour == 2) {
            ImGui::SetNextItemWidth(120);
            ImGui::InputInt("after ms", &a.afterMs, 500);
            if (a.afterMs < 0) a.afterMs = 0;
        }
        if (widgets.Button("apply##" + kind)) lines.push_back(KindLine(kind, a));
        ImGui::PopID();
    }
    if (ImGui::CollapsingHeader("account, exit, delivery", ImGuiTreeNodeFlags_DefaultOpen)) {
        struct Choice {
            const char* label;
            const char* line;
        };
        static const Choice kRows[][3] = {
            {{"login ok", "store login ok"},
             {"login cancel", "store login cancel"},
             {"logout", "store login logout"}},
            {{"real name verified", "store realname verified"},
             {"unverified", "store realname unverified"},
             {"real name fails", "store realname fails"}},
            {{"ad SDK starts", "store adinit ok"},
             {"ad SDK fails", "store adinit fails"},
             {"no error object", "store adinit nullerror"}},
            {{"exit confirm", "store exit confirm"},
             {"exit cancel", "store exit cancel"},
             {"exit left open", "store exit none"}},
        };
        for (const auto& row : kRows) {
            for (int i = 0; i < 3; ++i) {
                if (i > 0) ImGui::SameLine();
                if (widgets.Button(row[i].label)) lines.emplace_back(row[i].line);
            }
        }
        ImGui::TextUnformatted("delivery:");
        ImGui::SameLine();
        // Radio reports a press, not a change, so pressing the chosen thread again sends its line
        // again.
        if (widgets.Radio("sdk thread", delivery_, 0))
            lines.emplace_back("store deliver sdk-thread");
        ImGui::SameLine();
        if (widgets.Radio("ui thread", delivery_, 1)) lines.emplace_back("store deliver ui-thread");
    }
    return lines;
}

}  // namespace store::desktop::sim::window

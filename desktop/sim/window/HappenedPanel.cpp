/*
 * Shows the run's records, counters and invariants as ImGui widgets. Update turns records into
 * coloured text lines and stores the invariants; DrawTimeline and DrawState then draw from that
 * store, so Update has to come first for them to show the present state. DrawState also reads live
 * values from the runner and from the ad manager, if there is one. Both draw methods put their
 * widgets into whatever ImGui window is current.
 */
#include "desktop/sim/window/HappenedPanel.h"

#include <algorithm>
#include <sstream>

#include "desktop/sim/PromptStatus.h"
#include "desktop/sim/TextReport.h"
#include "storelayer/ads/ADBridge.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop::sim::window {
namespace {

// The text timeline's tones (TextReport), in colours for a light-on-dark window.
ImU32 KindColour(const Record& record) {
    // Plain leaves the switch and gets the light grey at the end, as would a value without a case.
    switch (ToneOf(record)) {
        case RecordTone::Strong:
            return IM_COL32(255, 255, 255, 255);
        case RecordTone::Dim:
            return IM_COL32(150, 150, 150, 255);
        case RecordTone::Notice:
            return IM_COL32(235, 200, 80, 255);
        case RecordTone::Good:
            return IM_COL32(110, 220, 110, 255);
        case RecordTone::Bad:
            return IM_COL32(255, 90, 90, 255);
        case RecordTone::Plain:
            break;
    }
    return IM_COL32(220, 220, 220, 255);
}

// Draws a label and a bar filled to value / most: 3.5 of 7 is half full, and anything above most
// stays full. The caller must pass a most above zero. The fixed column lines the bars up whatever
// the label's length.
void Bar(const char* label, float value, float most, const std::string& text) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine(140);
    ImGui::ProgressBar(std::clamp(value / most, 0.0f, 1.0f), {-1, 0}, text.c_str());
}

}  // namespace

void HappenedPanel::Update(const std::vector<Record>& records,
                           std::vector<InvariantResult> invariants) {
    // Formatted again only when the records changed (a later record may sort before newer
    // ones, so the whole list is taken).
    if (records.size() != lines_.size()) {
        // Rebuilding starts from nothing, since a record that sorted into the middle moves the
        // ones after it.
        lines_.clear();
        TextStyle plain;
        for (const auto& record : records) {
            std::ostringstream out;
            PrintRecord(record, out, plain);
            std::string text = out.str();
            // A trailing newline would make the entry two rows high, while the clipper in
            // DrawTimeline counts on rows of equal height.
            if (!text.empty() && text.back() == '\n') text.pop_back();
            // One line is stored per record, even when its text is empty; the size comparison
            // above depends on that.
            lines_.push_back({std::move(text), KindColour(record)});
        }
    }
    invariants_ = std::move(invariants);
}

void HappenedPanel::DrawTimeline() {
    ImGui::Checkbox("follow", &follow_);
    ImGui::BeginChild("timeline", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
    // The clipper submits just the rows in view, so a long timeline costs little per frame.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(lines_.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            ImGui::PushStyleColor(ImGuiCol_Text, lines_[i].colour);
            ImGui::TextUnformatted(lines_[i].text.c_str());
            ImGui::PopStyleColor();
        }
    }
    // Placed after the last row and before EndChild, this brings the end of the list to the bottom
    // of the child window. It runs on each frame while the box is ticked, so scrolling back needs
    // it unticked.
    if (follow_) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void HappenedPanel::DrawState(Runner& runner) {
    const auto tally = runner.Tally();
    ImGui::Text("diamonds: %d   rewards: %d", tally.diamonds, tally.rewards);
    // Without a manager the timers and fetch windows are skipped, and the balance, status and
    // invariants still appear.
    if (auto* manager = VivoSDKManager::TryInstance()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f s", manager->intervalTime);
        // The interstitial may be asked for above 5 s, the interstitial video above 7 s.
        Bar("pacing timer", manager->intervalTime, 7.0f, text);
        std::snprintf(text, sizeof text, "%.1f s", manager->bannerTime);
        Bar("banner timer", manager->bannerTime, 60.0f, text);
        // Each unit's fetch window: the time left of its fetch timeout after a load request.
        const std::pair<const char*, std::shared_ptr<ADBridge>> units[] = {
            {"splash", manager->AD_SplashAD},
            {"banner", manager->AD_BannerAD},
            {"interstitial", manager->AD_InterstitialAD},
            {"interstitialVideo", manager->AD_InterstitialVideoAD},
            {"rewardVideo", manager->AD_RewardVideoAD},
            {"nativeTemplate", manager->AD_NativeTemplateAD}};
        // At least 1, because Bar divides by it.
        const float timeout = static_cast<float>(std::max(1, manager->FETCH_TIME_OUT));
        for (const auto& [kind, unit] : units) {
            // A missing unit counts as no time left: its bar is empty and its text tells it apart
            // from a unit that can load.
            const float left = unit ? static_cast<float>(unit->FetchWindowLeftMillis()) : 0.0f;
            std::snprintf(text, sizeof text, "%s", !unit ? "no unit" : "can load");
            // Replaces the default text while the window is shut: 2500 ms left reads "shut 2.5 s".
            if (left > 0)
                std::snprintf(text, sizeof text, "shut %.1f s", static_cast<double>(left) / 1000);
            Bar(kind, left, timeout, text);
        }
    }
    std::ostringstream status;
    PrintStatus(runner, status);
    ImGui::TextUnformatted(status.str().c_str());
    ImGui::Separator();
    for (const auto& invariant : invariants_) {
        if (invariant.Held()) {
            ImGui::TextColored({0.45f, 0.85f, 0.45f, 1}, "held    %s", invariant.name.c_str());
            continue;
        }
        ImGui::TextColored({1, 0.3f, 0.3f, 1}, "BROKEN  %s", invariant.name.c_str());
        // A violation with a negative time has no moment to show, so its time stays blank. The
        // string from Seconds is a temporary that lives until the call ends, long enough for its
        // c_str.
        for (const auto& violation : invariant.violations)
            ImGui::TextColored({1, 0.3f, 0.3f, 1}, "    %s %s",
                               violation.millis >= 0 ? Seconds(violation.millis).c_str() : "",
                               violation.detail.c_str());
    }
}

}  // namespace store::desktop::sim::window

/*
 * Draws the open ads over the phone picture and returns the areas that take clicks, each carrying
 * the scenario line that a click stands for. DrawAds goes through the summary's ads, picks a
 * drawing by the ad's kind, and works out the count-downs from the time since the ad was shown. A
 * native template's position is not in the summary, so NativeFrame digs it out of the recorded
 * LoadAD calls. Boxes are appended in drawing order, which matters because HitAt searches from the
 * back.
 */
#include "desktop/sim/window/AdOverlay.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim::window {
namespace {

constexpr ImU32 kAdFill = IM_COL32(40, 40, 48, 235);
constexpr ImU32 kAdInk = IM_COL32(255, 215, 90, 255);
constexpr ImU32 kStrip = IM_COL32(255, 190, 60, 255);
constexpr ImU32 kStripInk = IM_COL32(40, 30, 0, 255);
constexpr ImU32 kClose = IM_COL32(220, 60, 60, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

struct FullScreen {
    const char* kind;
    SimAdKind sim;
    const char* title;
};

// Ties the summary's kind name to the simulator's enum and the title on screen. A kind that is
// neither here nor handled by name in DrawAds draws nothing and takes no clicks.
const FullScreen kFullScreen[] = {
    {"splash", SimAdKind::Splash, "SPLASH AD"},
    {"interstitial", SimAdKind::Interstitial, "INTERSTITIAL AD"},
    {"interstitialVideo", SimAdKind::InterstitialVideo, "INTERSTITIAL VIDEO"},
    {"rewardVideo", SimAdKind::RewardVideo, "REWARDED VIDEO"},
};

// When a watching player's ad ends, in ms after its show: its last play step.
std::int64_t WatchedLength(SimAdKind kind) {
    // The number after the last '@' is the time of the last step: a script ending in "@15000"
    // gives 15000. With no '@' the result is -1, which the count-down then shows as "0.0 s".
    const std::string play = StoreSimulator::WatchedToTheEnd(kind);
    const auto at = play.rfind('@');
    return at == std::string::npos ? -1 : std::stoll(play.substr(at + 1));
}

std::string SecondsLeft(std::int64_t millis) {
    char text[32];
    // Clamped so that an ad open past its end shows "0.0 s" and not a negative time; 1500 gives
    // "1.5 s".
    std::snprintf(text, sizeof text, "%.1f s",
                  static_cast<double>(std::max<std::int64_t>(0, millis)) / 1000.0);
    return text;
}

void Centred(ImDrawList& draw, ImVec2 min, ImVec2 max, float y, ImU32 colour,
             const std::string& text) {
    // Centres across the box only; y is the top of the text. Text wider than the box sticks out
    // equally on both sides.
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    draw.AddText({(min.x + max.x - size.x) / 2, y}, colour, text.c_str());
}

}  // namespace

// Goes through all the records without stopping early, so a later load overwrites an earlier one.
// The caller's array is written only after four numbers were read, and stays as it was when the
// result is false.
bool NativeFrame(const std::vector<Record>& records, const std::string& bridge, int frame[4]) {
    bool found = false;
    for (const auto& record : records) {
        if (record.kind != Record::Kind::Call || record.sdk.target != bridge ||
            record.sdk.method != "LoadAD")
            continue;
        // Types and values are parallel lists; stopping at the shorter one keeps both indexes
        // valid.
        for (std::size_t i = 0; i < record.sdk.argTypes.size() && i < record.sdk.args.size(); ++i) {
            if (record.sdk.argTypes[i] != "int[]") continue;
            // With brackets and commas turned into blanks, "[0,100,1080,300]" reads as four
            // numbers in a row. Fewer than four leave the search going.
            std::string digits = record.sdk.args[i];
            for (char& c : digits)
                if (c == '[' || c == ']' || c == ',') c = ' ';
            std::istringstream in(digits);
            int values[4];
            if (in >> values[0] >> values[1] >> values[2] >> values[3]) {
                for (int k = 0; k < 4; ++k) frame[k] = values[k];
                found = true;
            }
        }
    }
    return found;
}

std::vector<HitBox> DrawAds(ImDrawList& draw, const PhoneFrame& frame, const Summary& summary,
                            const std::vector<Record>& records, std::int64_t nowMillis) {
    std::vector<HitBox> boxes;
    for (const auto& ad : summary.ads) {
        // A negative shown time would make the played time below meaningless, so such an ad is
        // left out even when open.
        if (ad.outcome != "open" || ad.shown < 0) continue;
        if (ad.kind == "banner") {
            // ToWindow takes screen points with y growing upwards, so y 180 is the strip's top
            // edge and y 0 the bottom of the screen.
            const ImVec2 min = frame.ToWindow({0, 180});
            const ImVec2 max = frame.ToWindow({frame.width, 0});
            draw.AddRectFilled(min, max, kStrip);
            Centred(draw, min, max, min.y + 4, kStripInk, "BANNER AD  " + ad.bridge);
            boxes.push_back({min, max, "player ad click banner"});
            continue;
        }
        if (ad.kind == "nativeTemplate") {
            int at[4];
            if (!NativeFrame(records, ad.bridge, at)) continue;
            // The store's frame is top-down from the screen's top-left.
            const ImVec2 min{frame.origin.x + static_cast<float>(at[0]) * frame.scale,
                             frame.origin.y + static_cast<float>(at[1]) * frame.scale};
            // The last two numbers are a size, not a corner. At scale 0.5 the frame {0, 100, 1080,
            // 300} starts 50 window pixels below the origin and measures 540 by 150.
            const ImVec2 max{min.x + static_cast<float>(at[2]) * frame.scale,
                             min.y + static_cast<float>(at[3]) * frame.scale};
            draw.AddRectFilled(min, max, kStrip);
            Centred(draw, min, max, min.y + 2, kStripInk, "NATIVE AD");
            boxes.push_back({min, max, "player ad click nativeTemplate"});
            continue;
        }
        for (const auto& full : kFullScreen) {
            if (ad.kind != full.kind) continue;
            const ImVec2 min = frame.origin;
            const ImVec2 max = frame.Max();
            draw.AddRectFilled(min, max, kAdFill);
            Centred(draw, min, max, min.y + (max.y - min.y) * 0.35f, kAdInk, full.title);
            Centred(draw, min, max, min.y + (max.y - min.y) * 0.35f + 24, kWhite, ad.bridge);
            const std::int64_t played = nowMillis - ad.shown;
            // A negative value means the kind has no reward point, and the line counts down to the
            // ad's end instead. With a reward at 10000 and 4000 played it reads "reward in 6.0 s".
            const std::int64_t reward = StoreSimulator::RewardAfterMillis(full.sim);
            std::string line;
            if (reward >= 0)
                line = ad.verified ? "reward earned" : "reward in " + SecondsLeft(reward - played);
            else
                line = "ends in " + SecondsLeft(WatchedLength(full.sim) - played);
            Centred(draw, min, max, min.y + (max.y - min.y) * 0.5f, kAdInk, line);
            boxes.push_back({min, max, std::string("player ad click ") + full.kind});
            const ImVec2 closeMin{max.x - 70, min.y + 10};
            const ImVec2 closeMax{max.x - 10, min.y + 40};
            draw.AddRectFilled(closeMin, closeMax, kClose, 4);
            Centred(draw, closeMin, closeMax, closeMin.y + 7, kWhite,
                    ad.kind == "splash" ? "skip" : "close");
            // Must come after the full-screen box: both hold a point on the button, and the later
            // one wins.
            boxes.push_back({closeMin, closeMax, std::string("player ad close ") + full.kind});
        }
    }
    return boxes;
}

}  // namespace store::desktop::sim::window

#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "desktop/sim/Records.h"
#include "desktop/sim/Summary.h"
#include "desktop/sim/window/PhoneView.h"

namespace store::desktop::sim::window {

// The ads shown now as placeholders where the store would draw them: a splash, an
// interstitial or a rewarded video over the whole screen with its count-down (to the end a
// watching player sees; for a rewarded video to its reward point) and a close button, a banner
// as a strip at the bottom, a native template at the frame the layer handed the store with its
// load. Returns the clicks they take: the close button closes the ad, the rest clicks it (the
// player's verbs `player ad close` and `player ad click`), above the phone's own.
std::vector<HitBox> DrawAds(ImDrawList& draw, const PhoneFrame& frame, const Summary& summary,
                            const std::vector<Record>& records, std::int64_t nowMillis);

// The native template's frame {x, y, width, height} (screen pixels, top-left origin) of the
// last load on `bridge`, as the store received it; false when no load names one.
bool NativeFrame(const std::vector<Record>& records, const std::string& bridge, int frame[4]);

}  // namespace store::desktop::sim::window

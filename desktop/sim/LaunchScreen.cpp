/*
 * Builds the first screen as JSON text, splicing loginMode in as a bare true or false so that it
 * parses as a boolean; the paths in trect and loadingTxt must match the node names below them.
 */
#include "desktop/sim/LaunchScreen.h"

namespace store::desktop::sim {

std::string LaunchScreen(bool loginMode) {
    return std::string(R"({"screen": "Launch", "nodes": [
    {"name": "SDK", "keep": true, "components": [{"type": "VivoSDKManager", "fields": {
        "loginAndRealName": )") +
           (loginMode ? "true" : "false") + R"(, "trect": "SDK/Canvas/NativeSlot",
        "loadingTxt": "SDK/Canvas/Loading"}}],
     "children": [{"name": "Canvas", "uiRoot": {"scale": 3.0}, "children": [
        {"name": "NativeSlot", "rect": {"size": [300, 100], "pivot": [540, 400]}},
        {"name": "Loading", "shown": false, "text": "Loading..."}]}]}]})";
}

}  // namespace store::desktop::sim

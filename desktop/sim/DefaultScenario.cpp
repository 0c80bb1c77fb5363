#include "desktop/sim/DefaultScenario.h"

#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {

std::string_view DefaultScenarioText() {
    return R"(# A returning player in login mode: the SDKs start, the splash ad, banners and paced
# interstitials (one failing into the native fallback), two rewarded videos in the shop (one
# watched, one closed early, one tap refused inside the throttle), the game centre, and the
# back key twice (cancelled, then confirmed).
store login ok user="player" uid="10086001" token="token-not-for-logs" latency=300ms
store realname verified age=18 latency=200ms
store adinit ok latency=100ms
store exit cancel latency=800ms
store exit confirm latency=800ms
store splash fill latency=400ms
store banner fill latency=300ms
store interstitial fill latency=500ms closes 2.5s
store interstitial nofill code=40218 msg="no ad to fill" latency=600ms
store interstitial fill latency=500ms clicks 1s closes 1.5s
store nativeTemplate fill latency=400ms
store rewardVideo fill latency=700ms watches
store rewardVideo fill latency=700ms closes 4s

launch returning login
manager InitSDK
+2s manager ShowSplash
+6s manager ShowBanner
manager ShowInterstitialAdA
+1s manager ShowBanner
+2s manager ShowInterstitialAdA
+3s manager ShowInterstitialAdA
+6s manager ShowInterstitialAdA
wait 4s
manager ShowTxt
manager ShowRewardVideo
+1s manager ShowTxt
manager ShowRewardVideo
+20s manager ShowTxt
manager ShowRewardVideo
+6s manager JumpGameCenter
+1s player back
+2s player back
wait 2s
expect rewards 1
expect quit
)";
}

Scenario DefaultScenario() {
    Scenario scenario = ParseScenario(DefaultScenarioText(), "default");
    scenario.name = "default";
    return scenario;
}

}  // namespace store::desktop::sim

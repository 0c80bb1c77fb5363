/*
 * Keeps the built-in scenario as text in the scenario language and parses it anew on each call for
 * a Scenario, so it has to obey the same grammar as any text given to ParseScenario.
 */
#include "desktop/sim/DefaultScenario.h"

#include "desktop/sim/ScenarioParser.h"

namespace store::desktop::sim {

// The view is over a string literal and stays valid for the whole program. The expect lines at the
// end depend on the steps above them: of the three watch-video taps just one is to earn a reward,
// so a change to the taps or to the rewardVideo lines must be matched there.
std::string_view DefaultScenarioText() {
    return R"(# A first launch through the consent gate: the consent panel waits, the player taps allow,
# the notice shows and the SDKs start, two seconds later the splash ad and the splash screen,
# then the main menu. A few songs with their result screens (paced interstitials, one failing
# into the native fallback, an unlock popup), back-to-menu banners, navigation, the shop's
# video watched once and closed early once (a second tap refused by the throttle), and the
# back key: the exit dialog cancelled, then confirmed.
store login ok user="player" uid="10086001" token="token-not-for-logs" latency=300ms
store realname verified age=18 latency=200ms
store splash fill latency=400ms
store banner fill latency=300ms
store interstitial fill latency=500ms closes 2.5s
store interstitial nofill code=40218 msg="no ad to fill" latency=600ms
store interstitial fill latency=500ms clicks 1s closes 1.5s
store nativeTemplate fill latency=400ms
store rewardVideo fill latency=700ms watches
store rewardVideo fill latency=700ms closes 4s
store exit cancel latency=800ms
store exit confirm latency=800ms

launch first login
+1.5s player allow
wait 6s
player nav songs
+3s player song best
+8s player menu
+4s player song unlocked=2
+3s player close-unlock
+8s player menu
+4s player song
+8s player menu
+1s player nav menu          # 4 s after the result screen's interstitial: paced
+1s player watch-video
+1s player watch-video
+20s player watch-video
+8s player nav songs
+2s player back
+2s player back
wait 2s
expect rewards 1
expect diamonds 300
expect quit
)";
}

Scenario DefaultScenario() {
    Scenario scenario = ParseScenario(DefaultScenarioText(), "default");
    // Set here so that the name does not depend on what the parser does with the label it was
    // given.
    scenario.name = "default";
    return scenario;
}

}  // namespace store::desktop::sim

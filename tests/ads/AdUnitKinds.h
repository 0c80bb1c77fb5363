#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/ads/ADBridge.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"

namespace store::testing {

// One of the six unit types, made through its public constructor, for tests that hold for all.
struct AdUnitKind {
    std::string name;
    std::string bridgeClass;     // simple name of the Java bridge class
    desktop::SimAdKind simKind;  // how the simulated store is told to answer its loads
    std::function<std::shared_ptr<ADBridge>(const std::string& postId)> make;
    // Without a shared owner, as a caller could wrongly hold it.
    std::function<std::unique_ptr<ADBridge>(const std::string& postId)> makeUnshared;
};

inline void PrintTo(const AdUnitKind& kind, std::ostream* out) {
    *out << kind.name;
}

template <class Unit>
AdUnitKind KindOf(std::string name, std::string bridgeClass, desktop::SimAdKind simKind) {
    return {std::move(name), std::move(bridgeClass), simKind,
            [](const std::string& postId) { return std::make_shared<Unit>(postId); },
            [](const std::string& postId) { return std::make_unique<Unit>(postId); }};
}

inline std::vector<AdUnitKind> AllAdUnitKinds() {
    using desktop::SimAdKind;
    return {
        KindOf<SplashAD>("SplashAD", "SplashADBridge", SimAdKind::Splash),
        KindOf<BannerAD>("BannerAD", "BannerADShowBridge", SimAdKind::Banner),
        KindOf<InterstitialAD>("InterstitialAD", "InterstitialADShowBridge",
                               SimAdKind::Interstitial),
        KindOf<InterstitialVideoAD>("InterstitialVideoAD", "InterstitialVideoADShowBridge",
                                    SimAdKind::InterstitialVideo),
        KindOf<RewardVideoAD>("RewardVideoAD", "RewardVideoADShowBridge", SimAdKind::RewardVideo),
        KindOf<NativeTemplateAD>("NativeTemplateAD", "NativeTemplateADShowBridge",
                                 SimAdKind::NativeTemplate)};
}

inline std::string KindName(const ::testing::TestParamInfo<AdUnitKind>& info) {
    return info.param.name;
}

}  // namespace store::testing

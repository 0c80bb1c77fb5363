#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
    std::string bridgeClass;  // simple name of the Java bridge class
    std::function<std::shared_ptr<ADBridge>(const std::string& postId)> make;
    // Without a shared owner, as a caller could wrongly hold it.
    std::function<std::unique_ptr<ADBridge>(const std::string& postId)> makeUnshared;
};

inline void PrintTo(const AdUnitKind& kind, std::ostream* out) {
    *out << kind.name;
}

template <class Unit>
AdUnitKind KindOf(std::string name, std::string bridgeClass) {
    return {std::move(name), std::move(bridgeClass),
            [](const std::string& postId) { return std::make_shared<Unit>(postId); },
            [](const std::string& postId) { return std::make_unique<Unit>(postId); }};
}

inline std::vector<AdUnitKind> AllAdUnitKinds() {
    return {KindOf<SplashAD>("SplashAD", "SplashADBridge"),
            KindOf<BannerAD>("BannerAD", "BannerADShowBridge"),
            KindOf<InterstitialAD>("InterstitialAD", "InterstitialADShowBridge"),
            KindOf<InterstitialVideoAD>("InterstitialVideoAD", "InterstitialVideoADShowBridge"),
            KindOf<RewardVideoAD>("RewardVideoAD", "RewardVideoADShowBridge"),
            KindOf<NativeTemplateAD>("NativeTemplateAD", "NativeTemplateADShowBridge")};
}

inline std::string KindName(const ::testing::TestParamInfo<AdUnitKind>& info) {
    return info.param.name;
}

}  // namespace store::testing

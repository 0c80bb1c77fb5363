#pragma once

#include <string_view>

#include "storelayer/sdk/ConstantValueSettings.h"

namespace store {

// The store identifiers of this app, fixed at build time from the build settings.
struct ConstantValue {
    ConstantValue() = delete;

    static constexpr std::string_view mediaId = STORE_VIVO_MEDIA_ID;
    static constexpr std::string_view vivo_SplashAD = STORE_VIVO_SPLASH_AD;
    static constexpr std::string_view vivo_BannerAD = STORE_VIVO_BANNER_AD;
    static constexpr std::string_view vivo_InterAD = STORE_VIVO_INTER_AD;
    static constexpr std::string_view vivo_InterVideoAD = STORE_VIVO_INTER_VIDEO_AD;
    static constexpr std::string_view vivo_RewardVideoAD = STORE_VIVO_REWARD_VIDEO_AD;
    static constexpr std::string_view vivo_NativeTemplateAD = STORE_VIVO_NATIVE_TEMPLATE_AD;
};

}  // namespace store

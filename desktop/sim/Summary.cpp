#include "desktop/sim/Summary.h"

#include <optional>

#include "desktop/sim/RecordOrder.h"

namespace store::desktop::sim {
namespace {

std::string AdKindOf(const std::string& bridgeClass) {
    const auto name = ShortName(bridgeClass);
    if (name == "SplashADBridge") return "splash";
    if (name == "BannerADShowBridge") return "banner";
    if (name == "InterstitialADShowBridge") return "interstitial";
    if (name == "InterstitialVideoADShowBridge") return "interstitialVideo";
    if (name == "RewardVideoADShowBridge") return "rewardVideo";
    if (name == "NativeTemplateADShowBridge") return "nativeTemplate";
    return name;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Whether an ad listener interface serves ads of `kind` (both interstitials share one).
bool Serves(const std::string& listener, const std::string& kind) {
    const auto name = ShortName(listener);
    if (name == "UnifiedVivoSplashAdListener") return kind == "splash";
    if (name == "UnifiedVivoBannerAdListener") return kind == "banner";
    if (name == "UnifiedVivoInterstitialAdListener")
        return kind == "interstitial" || kind == "interstitialVideo";
    if (name == "UnifiedVivoRewardVideoAdListener") return kind == "rewardVideo";
    if (name == "UnifiedVivoNativeExpressAdListener") return kind == "nativeTemplate";
    return false;
}

}  // namespace

Summary Summarize(const std::vector<Record>& records) {
    Summary summary;
    std::map<std::string, std::size_t> openAd;  // bridge object -> index of its latest span
    // A "ShowAd" line whose request the pacing timer may have turned down.
    std::optional<std::pair<std::uint32_t, const Record*>> pendingShowAd;
    auto settlePaced = [&] {
        if (!pendingShowAd) return;
        ++summary.paced;
        summary.refusals.push_back(
            {pendingShowAd->second->millis, "paced", "interstitial turned down by pacing"});
        pendingShowAd.reset();
    };

    for (const auto& record : records) {
        summary.virtualMillis = std::max(summary.virtualMillis, record.millis);
        if (pendingShowAd && OrderEpoch(record.order) != pendingShowAd->first) settlePaced();
        switch (record.kind) {
            case Record::Kind::Call: {
                ++summary.calls[ShortName(record.sdk.className) + "." + record.sdk.method];
                const auto& target = record.sdk.target;
                if (record.sdk.method == "LoadAD") {
                    ++summary.adsRequested;
                    if (auto open = openAd.find(target); open != openAd.end()) {
                        auto& span = summary.ads[open->second];
                        if (span.outcome == "open") {
                            span.outcome = "replaced";
                            span.ended = record.millis;
                        }
                    }
                    AdSpan span;
                    span.kind = AdKindOf(record.sdk.className);
                    span.bridge = target;
                    span.requested = record.millis;
                    openAd[target] = summary.ads.size();
                    summary.ads.push_back(span);
                } else if (record.sdk.method == "ShowAD") {
                    ++summary.adsShown;
                } else if (record.sdk.method == "DestroyAD") {
                    if (auto open = openAd.find(target); open != openAd.end()) {
                        auto& span = summary.ads[open->second];
                        if (span.outcome == "open") {
                            span.outcome = "destroyed";
                            span.ended = record.millis;
                        }
                    }
                }
                break;
            }
            case Record::Kind::Event: {
                const auto& method = record.sdk.method;
                if (method == "onAdFailed") ++summary.adsFailed;
                // Ad events name their listener, not the bridge: take the latest open span of
                // a kind the listener serves.
                AdSpan* span = nullptr;
                for (auto it = summary.ads.rbegin(); it != summary.ads.rend(); ++it) {
                    if (Serves(record.sdk.className, it->kind) && it->outcome == "open") {
                        span = &*it;
                        break;
                    }
                }
                if (span == nullptr) break;
                if (method == "onAdReady") span->ready = record.millis;
                if (method == "onAdShow") span->shown = record.millis;
                if (method == "onAdClick") span->clicked = true;
                if (method == "onRewardVerify") span->verified = true;
                auto end = [&](const char* outcome) {
                    span->ended = record.millis;
                    span->outcome = span->verified ? "rewarded" : outcome;
                };
                if (method == "onAdClose") end("closed");
                if (method == "onAdFailed") end("failed");
                if (method == "onAdSkip") end("skipped");
                if (method == "onAdTimeOver") end("timeover");
                break;
            }
            case Record::Kind::Log: {
                ++summary.logLines;
                if (record.level == LogLevel::Error) ++summary.errorLines;
                const auto& text = record.text;
                if (pendingShowAd) {
                    // The pacing timer let the request through when the unit logs next.
                    if (record.thread == pendingShowAd->second->thread &&
                        (Contains(text, "开始加载") || Contains(text, "正在加载中")))
                        pendingShowAd.reset();
                }
                if (Contains(text, "正在加载中，无需重复加载")) {
                    ++summary.throttled;
                    summary.refusals.push_back({record.millis, "throttled", text});
                }
                if (text == "ShowAd") {
                    settlePaced();
                    pendingShowAd = std::make_pair(OrderEpoch(record.order), &record);
                }
                break;
            }
            case Record::Kind::Reward:
                ++summary.rewards;
                summary.diamonds += 100;
                break;
            default:
                break;
        }
    }
    settlePaced();
    return summary;
}

}  // namespace store::desktop::sim

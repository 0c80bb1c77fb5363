/*
 * Turns the ordered records of a run into ad spans, refusals and counters in one forward pass,
 * then flattens them into named figures. Summarize carries state from record to record: the latest
 * span of each bridge object, the last show step, and a "ShowAd" log line still waiting for its
 * result. That line counts as paced once its epoch ends, another "ShowAd" follows or the records
 * run out, unless a loading line on the same thread clears it first. The pass only looks back, so
 * the records must come in order.
 */
#include "desktop/sim/Summary.h"

#include <optional>
#include <regex>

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
    // An unlisted class becomes a kind under its own short name. Its calls are still counted, but
    // no listener in Serves matches it, so only a destroy or a later load can end its span.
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

// The kind a listener's event is about when no open ad of it is left.
std::string ListenerKind(const std::string& listener) {
    // The first match in AdKinds order wins: an interstitial failure with no open span counts as
    // "interstitial", never as "interstitialVideo".
    for (const auto& kind : AdKinds())
        if (Serves(listener, kind)) return kind;
    return "unknown";
}

// The code of an ad error as recorded ("VivoAdError(code=40218, msg=...)").
std::string FailureCode(const SdkCall& event) {
    // Built once and reused. The group keeps a minus sign but not "code=", so the example above
    // gives "40218"; the first argument that matches decides.
    static const std::regex code("code=(-?[0-9]+)");
    std::smatch match;
    for (const auto& arg : event.args)
        if (std::regex_search(arg, match, code)) return match[1];
    return "unknown";
}

// The unit a fetch-window refusal names.
std::string ThrottledKind(const std::string& text) {
    if (Contains(text, "InterstitialVideoAD")) return "interstitialVideo";
    if (Contains(text, "RewardVideoAD")) return "rewardVideo";
    if (Contains(text, "BannerAD")) return "banner";
    return "unknown";
}

// "game: screen Result" and "game: popup UnlockPopup over Result" name what was reached.
std::optional<std::string> ScreenReached(const std::string& text) {
    for (std::string_view prefix : {"game: screen ", "game: popup "}) {
        if (text.rfind(prefix, 0) != 0) continue;
        auto name = text.substr(prefix.size());
        // A closing line shares the prefix but reaches nothing new, so it must not raise the
        // count.
        if (name.find(" closed") != std::string::npos) return std::nullopt;
        // Cuts at the first space: "UnlockPopup over Result" gives "UnlockPopup". Without a space,
        // find returns npos and the whole name stays.
        return name.substr(0, name.find(' '));
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& AdKinds() {
    static const std::vector<std::string> kinds = {
        "splash", "banner", "interstitial", "interstitialVideo", "rewardVideo", "nativeTemplate"};
    return kinds;
}

std::map<std::string, std::int64_t> FlatFigures(const Summary& s) {
    std::map<std::string, std::int64_t> figures;
    // Adds instead of assigning, because "loaded" and "closedEarly" have no total in Summary and
    // are summed over the kinds: 2 loaded banners and 3 loaded splash ads give "loaded" 5.
    auto put = [&](const std::string& name, std::int64_t value) {
        if (value != 0) figures[name] += value;
    };
    put("requested", s.adsRequested);
    put("refused", s.Refused());
    put("paced", s.paced);
    put("throttled", s.throttled);
    put("shown", s.adsShown);
    put("failed", s.adsFailed);
    put("rewards", s.rewards);
    put("diamonds", s.diamonds);
    put("sessionMillis", s.virtualMillis);
    for (const auto& [kind, k] : s.kinds) {
        put("loaded", k.loaded);
        put("closedEarly", k.closedEarly);
        put(kind + ".requested", k.requested);
        put(kind + ".paced", k.paced);
        put(kind + ".throttled", k.throttled);
        put(kind + ".loaded", k.loaded);
        put(kind + ".shown", k.shown);
        put(kind + ".failed", k.failed);
        for (const auto& [code, count] : k.failedByCode) put(kind + ".failed." + code, count);
        put(kind + ".closedEarly", k.closedEarly);
        put(kind + ".rewards", k.rewards);
    }
    for (const auto& [name, count] : s.calls) put("calls." + name, count);
    for (const auto& [name, count] : s.screens) put("screens." + name, count);
    return figures;
}

// Leaves quit and frames at their defaults, since nothing in the records sets them here. Empty
// input gives a summary of zeros.
Summary Summarize(const std::vector<Record>& records) {
    Summary summary;
    // Indices rather than pointers, because push_back may move the spans.
    std::map<std::string, std::size_t> openAd;  // bridge object -> index of its latest span
    // A "ShowAd" line whose request the pacing timer may have turned down.
    std::optional<std::pair<std::uint32_t, const Record*>> pendingShowAd;
    // Set together with pendingShowAd and without meaning while that is empty.
    std::string pendingKind;
    // Both interstitial kinds log "ShowAd"; the manager call of the same epoch says which.
    std::pair<std::uint32_t, std::string> lastShowCall;
    // Does nothing when no line is pending. The refusal carries the time of the "ShowAd" line, not
    // of the record that settles it, so refusals need not be sorted by time.
    auto settlePaced = [&] {
        if (!pendingShowAd) return;
        ++summary.paced;
        ++summary.kinds[pendingKind].paced;
        summary.refusals.push_back(
            {pendingShowAd->second->millis, "paced", pendingKind + " turned down by pacing"});
        pendingShowAd.reset();
    };

    for (const auto& record : records) {
        summary.virtualMillis = std::max(summary.virtualMillis, record.millis);
        // Has to come before the switch, or a loading line of a later epoch could clear a request
        // that was already turned down.
        if (pendingShowAd && OrderEpoch(record.order) != pendingShowAd->first) settlePaced();
        switch (record.kind) {
            case Record::Kind::Call: {
                ++summary.calls[ShortName(record.sdk.className) + "." + record.sdk.method];
                const auto& target = record.sdk.target;
                if (record.sdk.method == "LoadAD") {
                    ++summary.adsRequested;
                    // A load on a bridge whose span is still open ends that span: loads at 1000
                    // and 5000 leave the first "replaced" with ended 5000. A span that ended
                    // earlier keeps its outcome.
                    if (auto open = openAd.find(target); open != openAd.end()) {
                        auto& span = summary.ads[open->second];
                        if (span.outcome == "open") {
                            span.outcome = "replaced";
                            span.ended = record.millis;
                        }
                    }
                    AdSpan span;
                    span.kind = AdKindOf(record.sdk.className);
                    ++summary.kinds[span.kind].requested;
                    span.bridge = target;
                    span.requested = record.millis;
                    // The size before push_back is the index the new span is about to get.
                    openAd[target] = summary.ads.size();
                    summary.ads.push_back(span);
                } else if (record.sdk.method == "ShowAD") {
                    ++summary.adsShown;
                    // Counts the call alone. The span's shown time comes from the onAdShow event,
                    // so the two can differ.
                    ++summary.kinds[AdKindOf(record.sdk.className)].shown;
                } else if (record.sdk.method == "DestroyAD") {
                    // The map entry outlives the span's end, so the outcome check keeps a second
                    // destroy from rewriting it.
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
                // Searches newest first. With an interstitial requested at 1000 and an
                // interstitial video at 2000 both open, an event of their shared listener goes to
                // the video.
                for (auto it = summary.ads.rbegin(); it != summary.ads.rend(); ++it) {
                    if (Serves(record.sdk.className, it->kind) && it->outcome == "open") {
                        span = &*it;
                        break;
                    }
                }
                // Runs before the null check below, so a failure without an open span still lands
                // in a kind and the kinds' failures add up to adsFailed.
                if (method == "onAdFailed") {
                    auto& kind =
                        summary.kinds[span != nullptr ? span->kind
                                                      : ListenerKind(record.sdk.className)];
                    ++kind.failed;
                    ++kind.failedByCode[FailureCode(record.sdk)];
                }
                if (span == nullptr) break;
                auto& kind = summary.kinds[span->kind];
                if (method == "onAdReady") {
                    span->ready = record.millis;
                    ++kind.loaded;
                }
                if (method == "onAdShow") span->shown = record.millis;
                if (method == "onAdClick") span->clicked = true;
                // The flag limits a span to one reward however often the event repeats. This
                // figure comes from events, while summary.rewards counts Reward records, so they
                // can differ.
                if (method == "onRewardVerify" && !span->verified) {
                    span->verified = true;
                    ++kind.rewards;
                }
                // Any outcome but "open" hides the span from later events. A verified span ends as
                // "rewarded" whatever closes it; an unverified reward video that closes counts as
                // closedEarly, a closed banner does not.
                auto end = [&](const char* outcome) {
                    span->ended = record.millis;
                    span->outcome = span->verified ? "rewarded" : outcome;
                    if (span->outcome == "skipped" ||
                        (span->outcome == "closed" && span->kind == "rewardVideo"))
                        ++kind.closedEarly;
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
                // Other threads may log loading lines of their own, so the thread must match. A
                // throttled line also clears the pending request here, which keeps one request
                // from counting as both paced and throttled.
                if (pendingShowAd) {
                    // The pacing timer let the request through when the unit logs next.
                    if (record.thread == pendingShowAd->second->thread &&
                        (Contains(text, "开始加载") || Contains(text, "正在加载中")))
                        pendingShowAd.reset();
                }
                if (Contains(text, "正在加载中，无需重复加载")) {
                    ++summary.throttled;
                    ++summary.kinds[ThrottledKind(text)].throttled;
                    summary.refusals.push_back({record.millis, "throttled", text});
                }
                if (text == "ShowAd") {
                    // A second "ShowAd" in the same epoch would overwrite the first, so the first
                    // is counted now.
                    settlePaced();
                    pendingShowAd = std::make_pair(OrderEpoch(record.order), &record);
                    // A show step names the kind only within its own epoch: a video step in epoch
                    // 7 labels a "ShowAd" of epoch 7, but one in epoch 6 does not.
                    pendingKind = lastShowCall.first == OrderEpoch(record.order)
                                      ? lastShowCall.second
                                      : "interstitial";
                }
                break;
            }
            case Record::Kind::Step:
                if (auto screen = ScreenReached(record.text)) ++summary.screens[*screen];
                if (Contains(record.text, "VivoSDKManager.ShowInterstitialVideoAD"))
                    lastShowCall = {OrderEpoch(record.order), "interstitialVideo"};
                else if (Contains(record.text, "VivoSDKManager.ShowInterstitialAdA"))
                    lastShowCall = {OrderEpoch(record.order), "interstitial"};
                break;
            case Record::Kind::Reward:
                // Each Reward record is worth 100 diamonds, so three give 300.
                ++summary.rewards;
                summary.diamonds += 100;
                break;
            default:
                break;
        }
    }
    // A "ShowAd" in the last epoch has no later record to settle it.
    settlePaced();
    return summary;
}

}  // namespace store::desktop::sim

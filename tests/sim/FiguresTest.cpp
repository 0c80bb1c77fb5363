// The designer's figures from records: per kind of ad, by failure code, screens reached, the
// flat figures the sessions' table reads, and the views of that table.

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/sim/RunResult.h"
#include "desktop/sim/SessionsTable.h"
#include "desktop/sim/Summary.h"
#include "desktop/sim/TextReport.h"

namespace store::desktop::sim {
namespace {

// Call puts this prefix before a bridge's short name, so a record carries the full class name,
// while the figures asserted below use the short one, as in calls.BannerADShowBridge.LoadAD.
const std::string kPkg = "com.my.vivos.sdk.bridge.";
// Events carry a listener's full class name, and it has to be exact: a failure with no open ad has
// its kind told by the listener alone.
const std::string kReward = "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener";
const std::string kInterstitial =
    "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener";
const std::string kSplash = "com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener";

// Records of one story, each in its own epoch, 100 ms apart.
class Story {
  public:
    // The target is the bridge name with "#1" for every call, so two loads through one bridge in a
    // story name the same object.
    Story& Call(const std::string& bridge, const std::string& method) {
        Record r = Next(Record::Kind::Call, "android-ui");
        r.sdk.className = kPkg + bridge;
        r.sdk.target = bridge + "#1";
        r.sdk.method = method;
        records.push_back(r);
        return *this;
    }
    // An event's arguments are plain texts; an error goes in as the first one, in the form that
    // noFill below has.
    Story& Event(const std::string& listener, const std::string& method,
                 std::vector<std::string> args = {}) {
        Record r = Next(Record::Kind::Event, "vivo-sdk");
        r.sdk.className = listener;
        r.sdk.method = method;
        r.sdk.args = std::move(args);
        records.push_back(r);
        return *this;
    }
    Story& Log(const std::string& text) {
        Record r = Next(Record::Kind::Log, "main");
        r.text = text;
        records.push_back(r);
        return *this;
    }
    Story& Step(const std::string& text) {
        Record r = Next(Record::Kind::Step, "main");
        r.text = text;
        records.push_back(r);
        return *this;
    }
    // The next record shares the epoch of the last one (it is caused by it).
    Story& Then() {
        // Holds for one record only, because Next clears the flag again. A third record of the
        // same epoch needs its own Then().
        same_ = true;
        return *this;
    }
    // Public so that a test can take the records straight from a chain. The chain yields a
    // reference to a temporary Story, so copy what is needed within the same statement.
    std::vector<Record> records;

  private:
    // Starts a new epoch unless Then() was called just before. The sequence goes up either way and
    // is not reset per epoch, so records that share an epoch still have distinct, rising orders.
    Record Next(Record::Kind kind, const char* thread) {
        if (!same_) ++epoch_;
        same_ = false;
        ++sequence_;
        Record r;
        r.kind = kind;
        // The epoch fills the high 32 bits and the sequence the low 32, so a later epoch sorts
        // after an earlier one whatever the sequences are. Two records in epoch 1 get (1 << 32) |
        // 1 and (1 << 32) | 2.
        r.order = (std::uint64_t{epoch_} << 32) | sequence_;
        // The time follows the epoch alone: the first record stands at 100 ms, and records joined
        // by Then() share one time.
        r.millis = epoch_ * 100;
        r.thread = thread;
        return r;
    }
    std::uint32_t epoch_ = 0;
    std::uint32_t sequence_ = 0;
    bool same_ = false;
};

// The flat figures but the store calls (asserted on their own below) and the length.
std::map<std::string, std::int64_t> AdFigures(const Summary& summary) {
    // The cases compare whole maps, so a figure that a case does not expect fails it just as a
    // missing one does. Without dropping the calls and the length, every case would have to list
    // them too.
    auto figures = FlatFigures(summary);
    std::erase_if(figures, [](const auto& item) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        return item.first.rfind("calls.", 0) == 0 || item.first == "sessionMillis";
    });
    return figures;
}

TEST(Figures, PerKindFromRecords) {
    const std::string noFill = "VivoAdError(code=40218, msg=no fill)";
    struct Case {
        const char* name;
        Story story;
        std::map<std::string, std::int64_t> want;
    };
    std::vector<Case> cases;
    // The ShowAD call and the onAdShow event after it make one show, not two.
    cases.push_back({"a reward video watched to its reward",
                     Story()
                         .Call("RewardVideoADShowBridge", "LoadAD")
                         .Event(kReward, "onAdReady")
                         .Call("RewardVideoADShowBridge", "ShowAD")
                         .Event(kReward, "onAdShow")
                         .Event(kReward, "onRewardVerify")
                         .Event(kReward, "onRewardVerify")  // a second verification: one reward
                         .Event(kReward, "onAdClose"),
                     {{"requested", 1},
                      {"loaded", 1},
                      {"shown", 1},
                      {"rewardVideo.requested", 1},
                      {"rewardVideo.loaded", 1},
                      {"rewardVideo.shown", 1},
                      {"rewardVideo.rewards", 1}}});
    // No onRewardVerify comes before the close, which is what makes it early. The ad counts as
    // shown although no onAdShow was recorded.
    cases.push_back({"a reward video closed before its reward",
                     Story()
                         .Call("RewardVideoADShowBridge", "LoadAD")
                         .Event(kReward, "onAdReady")
                         .Call("RewardVideoADShowBridge", "ShowAD")
                         .Event(kReward, "onAdClose"),
                     {{"requested", 1},
                      {"loaded", 1},
                      {"shown", 1},
                      {"closedEarly", 1},
                      {"rewardVideo.requested", 1},
                      {"rewardVideo.loaded", 1},
                      {"rewardVideo.shown", 1},
                      {"rewardVideo.closedEarly", 1}}});
    // Failures may outnumber requests: two loads fail with 40218 and a third failure arrives on
    // its own, giving 3 failed for 2 requested. The figures per code add up to the total, 2 + 1.
    cases.push_back(
        {"failures by their code, unknown when the error has none",
         Story()
             .Call("InterstitialADShowBridge", "LoadAD")
             .Event(kInterstitial, "onAdFailed", {noFill})
             .Call("InterstitialADShowBridge", "LoadAD")
             .Event(kInterstitial, "onAdFailed", {noFill})
             // No open ad left: the listener names the kind.
             .Event(kInterstitial, "onAdFailed", {"com.vivo.mobilead.unified.base.VivoAdError"}),
         {{"requested", 2},
          {"failed", 3},
          {"interstitial.requested", 2},
          {"interstitial.failed", 3},
          {"interstitial.failed.40218", 2},
          {"interstitial.failed.unknown", 1}}});
    // Both ads end without a ready or a show, so neither loaded nor shown appears.
    cases.push_back({"a splash skipped is closed early, one that times out is not",
                     Story()
                         .Call("SplashADBridge", "LoadAD")
                         .Event(kSplash, "onAdSkip")
                         .Call("SplashADBridge", "LoadAD")
                         .Event(kSplash, "onAdTimeOver"),
                     {{"requested", 2},
                      {"closedEarly", 1},
                      {"splash.requested", 2},
                      {"splash.closedEarly", 1}}});
    // The refused total is the sum of both sorts, 1 paced and 3 throttled. A bare ShowAd counts
    // for the interstitial, and the interstitialVideo line must not be taken for the plain
    // interstitial, which has no throttled figure here.
    cases.push_back(
        {"refusals go to the unit they name",
         Story()
             .Log("ShowAd")  // nothing follows in its epoch: the timer turned it down
             .Log("TestAD:OnClickShowRewardedVideoAD:RewardVideoAD广告正在加载中，无需重复加载")
             .Log(
                 "TestAD:OnClickIntersitialVideoAD:InterstitialVideoAD广告正在加载中，无需重复加载")
             .Log("TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载"),
         {{"refused", 4},
          {"paced", 1},
          {"throttled", 3},
          {"interstitial.paced", 1},
          {"rewardVideo.throttled", 1},
          {"interstitialVideo.throttled", 1},
          {"banner.throttled", 1}}});
    // The first two pairs fill epochs 1 and 2, so each refusal takes its kind from the call beside
    // it. The last step is epoch 3 and its ShowAd epoch 4, so that refusal falls back to the
    // interstitial, which makes two there.
    cases.push_back({"the manager call in the epoch of a paced show names its kind",
                     Story()
                         .Step("game: VivoSDKManager.ShowInterstitialVideoAD()")
                         .Then()
                         .Log("ShowAd")
                         .Step("game: VivoSDKManager.ShowInterstitialAdA()")
                         .Then()
                         .Log("ShowAd")
                         .Step("game: VivoSDKManager.ShowInterstitialVideoAD()")
                         .Log("ShowAd"),  // a later epoch: the call is not its own
                     {{"refused", 3},
                      {"paced", 3},
                      {"interstitialVideo.paced", 1},
                      {"interstitial.paced", 2}}});
    // A popup counts under its own name among the screens, and the screen it lies over is not
    // counted again: Result gets 2 from its two screen lines alone. The player's step adds
    // nothing.
    cases.push_back({"screens and popups reached, a popup's close not counted",
                     Story()
                         .Step("game: screen Result")
                         .Step("game: popup UnlockPopup over Result")
                         .Step("game: popup UnlockPopup closed")
                         .Step("game: screen SongList")
                         .Step("game: screen Result")
                         .Step("player: taps back-to-menu"),
                     {{"screens.Result", 2}, {"screens.SongList", 1}, {"screens.UnlockPopup", 1}}});
    // EXPECT lets the loop go on after a mismatch, so the name is needed to tell which story
    // failed.
    for (const auto& c : cases) EXPECT_EQ(AdFigures(Summarize(c.story.records)), c.want) << c.name;
}

TEST(Figures, StoreCallsByClassAndMethodAndTheSessionLength) {
    // The plain auto copies the Story; a reference here would dangle once the temporary at the
    // head of the chain is gone.
    const auto story = Story()
                           .Call("BannerADShowBridge", "LoadAD")
                           .Call("BannerADShowBridge", "ShowAD")
                           .Call("BannerADShowBridge", "LoadAD");
    const auto figures = FlatFigures(Summarize(story.records));
    EXPECT_EQ(figures.at("calls.BannerADShowBridge.LoadAD"), 2);
    EXPECT_EQ(figures.at("calls.BannerADShowBridge.ShowAD"), 1);
    // Three records in three epochs end at 300 ms. The length is the time of the last record, not
    // its distance from the first, which would be 200.
    EXPECT_EQ(figures.at("sessionMillis"), 300);
    EXPECT_FALSE(figures.contains("failed"));  // zero is absent
}

TEST(Figures, TheTextSummaryHasARowPerKindAndTheCodes) {
    RunResult run;
    run.scenario = "story";
    run.summary = Summarize(
        Story()
            .Call("InterstitialADShowBridge", "LoadAD")
            .Event(kInterstitial, "onAdFailed", {"VivoAdError(code=40218, msg=no fill)"})
            .Step("game: screen Result")
            .records);
    std::ostringstream out;
    PrintSummary(run, out, TextStyle{});
    const std::string text = out.str();
    // The header, the single row and the codes are matched as one piece with exact spacing, so a
    // row for a kind without figures would break the match.
    EXPECT_NE(text.find("  by kind            requested paced throttled loaded shown failed "
                        "closed early rewards\n"
                        "  interstitial               1     0         0      0     0      1"
                        "            0       0\n"
                        "  failures by code: interstitial 40218: 1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  screens reached: Result 1\n"), std::string::npos) << text;
}

TEST(SessionsTable, ViewsListTheirFigures) {
    // The distributions are left empty because this test looks only at which lines a view has and
    // how they are labelled.
    const std::map<std::string, Distribution> figures = {
        {"shown", {}},
        {"interstitial.shown", {}},
        {"interstitial.failed.40218", {}},
        {"rewardVideo.shown", {}},
        {"calls.SplashADBridge.LoadAD", {}},
        {"screens.Result", {}},
    };
    auto labels = [&](const std::string& by) {
        std::vector<std::string> out;
        for (const auto& line : ViewLines(figures, by))
            out.push_back(line.figure + "=" + line.label);
        return out;
    };
    const auto totals = labels("");
    // The totals always, a kind's shows only for the kinds that were shown.
    EXPECT_EQ(totals.front(), "requested=ads requested");
    // The shows per kind close the list, after the fixed totals.
    EXPECT_EQ(totals[totals.size() - 2], "interstitial.shown=interstitial shown");
    EXPECT_EQ(totals.back(), "rewardVideo.shown=rewardVideo shown");
    // A kind's view lists its fixed figures even where the map lacks them, as with requested here.
    // The code line comes from the map and sits indented under failed.
    EXPECT_EQ(labels("interstitial"),
              (std::vector<std::string>{
                  "interstitial.requested=requested", "interstitial.paced=refused, paced",
                  "interstitial.throttled=refused, throttled", "interstitial.loaded=loaded",
                  "interstitial.shown=shown", "interstitial.failed=failed",
                  "interstitial.failed.40218=  code 40218", "interstitial.closedEarly=closed early",
                  "interstitial.rewards=rewards"}));
    EXPECT_EQ(labels("calls"),
              (std::vector<std::string>{"calls.SplashADBridge.LoadAD=SplashADBridge.LoadAD"}));
    EXPECT_EQ(labels("screens"), (std::vector<std::string>{"screens.Result=Result"}));
    for (const char* view : {"", "splash", "nativeTemplate", "calls", "screens"})
        EXPECT_TRUE(KnownView(view)) << view;
    // View names are matched whole and by case, and the name of a figure, such as shown, is not a
    // view.
    for (const char* view : {"interstitials", "Calls", "shown", "unknown"})
        EXPECT_FALSE(KnownView(view)) << view;
}

TEST(SessionsTable, CountsStayWholeAndTheLengthIsInSeconds) {
    const std::map<std::string, Distribution> figures = {
        {"shown", {.min = 3, .p5 = 3, .mean = 4.5, .p50 = 4, .p95 = 6, .max = 7}},
        {"sessionMillis",
         {.min = 1000, .p5 = 1000, .mean = 81650, .p50 = 81650, .p95 = 90000, .max = 90001}},
    };
    std::ostringstream out;
    PrintTable(figures, "", out);
    const std::string text = out.str();
    // The columns put p50 before the mean, unlike the initialisers above.
    EXPECT_NE(text.find("  per session             min        p5       p50      mean       p95"
                        "       max\n"),
              std::string::npos)
        << text;
    // Only the mean of a count has decimals: 4.5 prints as 4.50, while the other columns stay
    // whole.
    EXPECT_NE(text.find("  ads shown                 3         3         4      4.50         6"
                        "         7\n"),
              std::string::npos)
        << text;
    // Milliseconds are divided by 1000 and shown to two decimals, so 81650 reads 81.65 and 90001
    // reads 90.00.
    EXPECT_NE(text.find("  session length s       1.00      1.00     81.65     81.65     90.00"
                        "     90.00\n"),
              std::string::npos)
        << text;
    // A figure no session reported reads as zero.
    EXPECT_NE(text.find("  ads failed                0         0         0      0.00         0"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace store::desktop::sim

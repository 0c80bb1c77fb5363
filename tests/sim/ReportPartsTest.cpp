// The parts of a report that need no running stack: the record order, the summary's figures,
// the invariants, the distribution and the seeded choices.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "desktop/sim/Distribution.h"
#include "desktop/sim/Invariants.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/Random.h"
#include "desktop/sim/Records.h"
#include "desktop/sim/Summary.h"
#include "desktop/sim/TextReport.h"

namespace store::desktop::sim {
namespace {

// Feeds hand-built records to the ordering, the invariant checks, the summary and the report
// printers, and compares what comes back with figures worked out by hand. Small builders make the
// records, and a stamp with the epoch in the high half and the sequence in the low half fixes the
// place of each in the timeline. The tests share no state: each builds its own timeline and passes
// it straight to the function under test. The last tests do the same for plain numbers and for the
// seeded generator, whose results must repeat exactly.
std::uint64_t Stamp(std::uint32_t epoch, std::uint32_t sequence) {
    // The epoch is widened to 64 bits before the shift, because shifting a 32-bit value by 32 is
    // undefined. Stamp(1, 5) is 4294967301, which stays below Stamp(2, 0) at 8589934592, so a
    // later epoch outranks any sequence number.
    return (std::uint64_t{epoch} << 32) | sequence;
}

// Builds a call into the SDK or an event from it. The time is left alone, so tests that measure
// spans must set millis on the result afterwards. Events here pass an empty target, since a
// listener's record is told apart by class and method.
Record Sdk(Record::Kind kind, std::uint64_t order, const std::string& thread,
           const std::string& className, const std::string& target, const std::string& method) {
    Record r;
    r.kind = kind;
    r.order = order;
    r.thread = thread;
    r.sdk.className = className;
    r.sdk.target = target;
    r.sdk.method = method;
    r.text = method;
    return r;
}

// Stands for a line of the log. The time defaults to 0, which is enough where order alone decides
// the result.
Record Line(std::uint64_t order, const std::string& thread, const std::string& text,
            std::int64_t millis = 0) {
    Record r;
    r.kind = Record::Kind::Log;
    r.order = order;
    r.thread = thread;
    r.text = text;
    r.millis = millis;
    return r;
}

// Makes a record that says nothing beyond its kind, place and thread. The thread still matters:
// the same reward that passes on "main" breaks handlers-on-main when it is given "vivo-sdk".
Record Of(Record::Kind kind, std::uint64_t order, const std::string& thread = "main") {
    Record r;
    r.kind = kind;
    r.order = order;
    r.thread = thread;
    return r;
}

// Looks a result up by name and throws when there is none, so a renamed invariant fails its test
// instead of going unnoticed. The reference points into the vector passed in. Where that is a
// temporary, Held() has to be called within the same expression, as the tests below do.
const InvariantResult& Find(const std::vector<InvariantResult>& results, const std::string& name) {
    for (const auto& r : results)
        if (r.name == name) return r;
    throw std::out_of_range(name);
}

TEST(RecordOrder, EpochThenDrivingThreadThenSequence) {
    // In epoch 1 the main thread posted to the UI thread, whose record took an earlier
    // sequence number than main's later log line; the UI thread's record still comes after.
    std::vector<Record> records = {
        Line(Stamp(2, 9), "vivo-sdk", "event log"),
        Line(Stamp(1, 5), "android-ui", "ui"),
        Line(Stamp(1, 6), "main", "main later"),
        Line(Stamp(1, 4), "main", "main first"),
        Line(Stamp(2, 10), "android-ui", "ui after the event"),
    };
    // By stamp alone "ui" (sequence 5) would land between main's 4 and 6. The expected order keeps
    // main's two lines together first, because main drives epoch 1, and lets vivo-sdk lead epoch
    // 2.
    SortByOrder(records);
    std::vector<std::string> texts;
    for (const auto& r : records) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"main first", "main later", "ui", "event log",
                                               "ui after the event"}));
}

TEST(Invariants, RewardsMatchVerificationsOneForOne) {
    const std::string listener =
        "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener";
    // The sequence is fixed at 1, so the epoch passed in decides where the verification falls.
    auto verify = [&](std::uint32_t e) {
        return Sdk(Record::Kind::Event, Stamp(e, 1), "vivo-sdk", listener, "", "onRewardVerify");
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        // The exact set of invariants expected to break. Comparing whole sets means each case also
        // shows that its timeline upsets no other invariant.
        std::set<std::string> broken;
    };
    // A reward with no verification and a second reward for one verification are kept apart: the
    // first breaks reward-verified alone, the second reward-once alone. In the thread case the
    // reward follows its verification within epoch 1, so its thread is the one thing wrong.
    const std::vector<Case> cases = {
        {"one verification, one reward", {verify(1), Of(Record::Kind::Reward, Stamp(2, 2))}, {}},
        {"a reward with none", {Of(Record::Kind::Reward, Stamp(1, 1))}, {"reward-verified"}},
        {"two rewards for one",
         {verify(1), Of(Record::Kind::Reward, Stamp(2, 2)), Of(Record::Kind::Reward, Stamp(3, 3))},
         {"reward-once"}},
        // The console's own rewarded test verifies without a game reward.
        {"a verification with no reward", {verify(1)}, {}},
        {"a reward on the SDK thread",
         {verify(1), Of(Record::Kind::Reward, Stamp(1, 2), "vivo-sdk")},
         {"handlers-on-main"}},
    };
    // The message carries the case name, since all cases share this one comparison and a failure
    // would otherwise not say which timeline it came from.
    for (const auto& c : cases) {
        const auto results = CheckInvariants(c.records, {});
        std::set<std::string> broken;
        for (const auto& r : results)
            if (!r.Held()) broken.insert(r.name);
        EXPECT_EQ(broken, c.broken) << c.name;
    }
}

TEST(Invariants, StoreCallsNeedConsentFirst) {
    const std::string init = "com.my.vivos.sdk.bridge.VivoSDKInitializer";
    // A call that starts the SDK, placed by its epoch, so each check below can put it before or
    // after a consent.
    auto call = [&](std::uint32_t e) {
        return Sdk(Record::Kind::Call, Stamp(e, 1), "android-ui", init, "", "InitBaseSDK");
    };
    EXPECT_FALSE(Find(CheckInvariants({call(1)}, {}), "consent-before-sdk").Held());
    // Consent and call share Stamp(1, 1) here; the consent is listed first, and that is enough to
    // satisfy the rule.
    EXPECT_TRUE(Find(CheckInvariants({Of(Record::Kind::Consent, Stamp(1, 1)), call(1)}, {}),
                     "consent-before-sdk")
                    .Held());
    // The consent the gate stored is kept beside the timeline and counts in the run's order.
    auto given = [](std::uint32_t e) {
        RunEnd end;
        end.consentGiven = {Of(Record::Kind::Consent, Stamp(e, 1), "main")};
        return end;
    };
    // The timeline itself holds no consent in these two checks. One stored in epoch 1 covers a
    // call in epoch 2, while one stored in epoch 2 comes too late for a call in epoch 1, so its
    // mere presence in RunEnd is not enough.
    EXPECT_TRUE(Find(CheckInvariants({call(2)}, given(1)), "consent-before-sdk").Held());
    EXPECT_FALSE(Find(CheckInvariants({call(1)}, given(2)), "consent-before-sdk").Held());
    // The gate's log line is no consent: only what it stored is.
    EXPECT_FALSE(Find(CheckInvariants({Line(Stamp(1, 1), "main", "Allow"), call(2)}, {}),
                      "consent-before-sdk")
                     .Held());
}

TEST(Invariants, EachShowNeedsALoadOfItsOwnObject) {
    const std::string bridge = "com.my.vivos.sdk.bridge.BannerADShowBridge";
    // All calls sit in epoch 1 on one thread, so the sequence number gives their order.
    auto call = [&](std::uint32_t seq, const std::string& target, const std::string& method) {
        return Sdk(Record::Kind::Call, Stamp(1, seq), "android-ui", bridge, target, method);
    };
    // Epoch 0 puts the consent ahead of all the calls below, which belong to epoch 1.
    const Record consent = Of(Record::Kind::Consent, Stamp(0, 1));
    EXPECT_TRUE(
        Find(CheckInvariants({consent, call(1, "B#1", "LoadAD"), call(2, "B#1", "ShowAD")}, {}),
             "show-after-load")
            .Held());
    // The load belongs to B#1 and the show to B#2. The bridge class is the same, so the check has
    // to match on the target object.
    EXPECT_FALSE(
        Find(CheckInvariants({consent, call(1, "B#1", "LoadAD"), call(2, "B#2", "ShowAD")}, {}),
             "show-after-load")
            .Held());
    // One load pays for one show: the first ShowAD uses it up, and the second finds nothing
    // loaded.
    EXPECT_FALSE(Find(CheckInvariants({consent, call(1, "B#1", "LoadAD"), call(2, "B#1", "ShowAD"),
                                       call(3, "B#1", "ShowAD")},
                                      {}),
                      "show-after-load")
                     .Held());
    // Destroying the object discards its load, so the show at sequence 3 counts as a show without
    // one.
    EXPECT_FALSE(Find(CheckInvariants({consent, call(1, "B#1", "LoadAD"),
                                       call(2, "B#1", "DestroyAD"), call(3, "B#1", "ShowAD")},
                                      {}),
                      "show-after-load")
                     .Held());
}

TEST(Invariants, HoldForAScenarioThatNeverExits) {
    // A run that never confirms an exit breaks nothing; a confirmed exit must quit.
    EXPECT_TRUE(AllHeld(CheckInvariants({}, {})));
    const Record confirm = Sdk(Record::Kind::Event, Stamp(1, 1), "vivo-sdk",
                               "com.vivo.unionsdk.open.VivoExitCallback", "", "onExitConfirm");
    // A default RunEnd has to read as a run that has not quit. The same confirm event breaks the
    // invariant with it and satisfies the invariant once quit is set.
    RunEnd running;
    EXPECT_FALSE(Find(CheckInvariants({confirm}, running), "exit-quits").Held());
    RunEnd quit;
    quit.quit = true;
    EXPECT_TRUE(Find(CheckInvariants({confirm}, quit), "exit-quits").Held());
}

TEST(Invariants, UiThreadFailuresAndLeakedTokensBreakTheRun) {
    Record crash = Of(Record::Kind::Crash, Stamp(1, 1), "android-ui");
    crash.text = "uncaught on the UI thread";
    EXPECT_FALSE(Find(CheckInvariants({crash}, {}), "ui-thread-clean").Held());
    // The text is already masked, so the check cannot find the token by searching it. The leaked
    // flag has to carry the fact that a secret was there.
    Record leak = Line(Stamp(1, 1), "main", "token=<token>");
    leak.leaked = true;
    EXPECT_FALSE(Find(CheckInvariants({leak}, {}), "token-hidden").Held());
}

TEST(Secrets, AreHiddenEverywhereTheyAppear) {
    std::string text = "a tk-1 b tk-1 c";
    // The text is changed in place, and the return value tells whether a secret was found. Both
    // occurrences have to go, so stopping after the first match would fail the comparison.
    EXPECT_TRUE(HideSecrets(text, {"tk-1"}));
    EXPECT_EQ(text, "a <token> b <token> c");
    EXPECT_FALSE(HideSecrets(text, {"absent", ""}));
}

TEST(Secrets, AreHiddenInEveryStringOfADocumentAndInTheWholeTextReport) {
    nlohmann::ordered_json doc = {{"a", "x tk-1"}, {"list", {"tk-1", 3, {{"deep", "tk-1y"}}}}};
    // Masking has to descend through arrays and nested objects and to replace parts of strings:
    // "tk-1y" becomes "<token>y". The number 3 must keep its type and value.
    MaskStrings(doc, {"tk-1"});
    EXPECT_EQ(JsonText(doc), R"({"a":"x <token>","list":["<token>",3,{"deep":"<token>y"}]})");

    RunResult run;
    run.scenario = "s";
    run.secrets = {"tk-1"};
    InvariantResult expectations;
    expectations.name = "expectations";
    // The violation quotes the scenario line as written, token included. PrintRun therefore has to
    // mask with run.secrets at print time and cannot rely on the details being masked beforehand.
    expectations.violations.push_back({5, "s.scn:3:1: 'expect log \"tk-1\"' does not hold"});
    run.invariants = {expectations};
    std::ostringstream out;
    PrintRun(run, out, TextStyle{});
    EXPECT_NE(out.str().find("'expect log \"<token>\"' does not hold"), std::string::npos)
        << out.str();
    // Searching the whole output catches a copy left in some other part of the report, which the
    // check for the masked text above would miss.
    EXPECT_EQ(out.str().find("tk-1"), std::string::npos) << out.str();
}

TEST(Reports, ShowControlCharactersEscapedAndNeverFailOnBytesThatAreNotUtf8) {
    Record record = Line(Stamp(1, 1), "main", "red \x1b[31m, bell \x07, two\nlines\n");
    std::ostringstream out;
    PrintRecord(record, out, TextStyle{});
    // The newline inside the message is escaped so that one record stays on one line, while the
    // message's final newline shows up as the plain end of that line.
    EXPECT_NE(out.str().find("red \\x1b[31m, bell \\x07, two\\nlines\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
    // A Java text can hold any bytes; the document replaces what is not UTF-8.
    EXPECT_EQ(JsonText(nlohmann::ordered_json("a\xff")), "\"a\xef\xbf\xbd\"");
}

TEST(Summary, TellsPacedRequestsFromAcceptedOnes) {
    const auto records = std::vector<Record>{
        Line(Stamp(1, 1), "main", "ShowAd", 1000),  // paced: nothing follows in its epoch
        Line(Stamp(2, 2), "main", "ShowAd", 7000),
        Line(Stamp(2, 3), "main", "TestAD:OnClickIntersitialAD:开始加载IntersitialAD广告,PostID:x"),
        Line(Stamp(3, 4), "main", "TestAD:OnClickBannerAD():BannerAD广告正在加载中，无需重复加载"),
        Line(Stamp(4, 5), "main", "ShowAd", 9000),  // paced, the last record
    };
    // The ShowAd at 7000 is followed by a load line in its own epoch 2, so it counts as accepted.
    // Those at 1000 and 9000 stand alone in epochs 1 and 4, which makes two paced. The line in
    // epoch 3 reports a load already under way and is the one throttled request.
    const auto summary = Summarize(records);
    EXPECT_EQ(summary.paced, 2);
    EXPECT_EQ(summary.throttled, 1);
    // Refusals of both sorts share one list in record order: paced at 1000, throttled, paced at
    // 9000. The size is asserted because the lines below index into it.
    ASSERT_EQ(summary.refusals.size(), 3u);
    EXPECT_EQ(summary.refusals[0].millis, 1000);
    EXPECT_EQ(summary.refusals[2].millis, 9000);
}

TEST(Summary, FollowsAnAdFromItsRequestToItsEnd) {
    const std::string bridge = "com.my.vivos.sdk.bridge.RewardVideoADShowBridge";
    const std::string listener =
        "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener";
    // Takes the record by value and returns it with its time set, so a time can be added inside
    // the initializer list.
    auto at = [](Record r, std::int64_t millis) {
        r.millis = millis;
        return r;
    };
    const std::vector<Record> records = {
        at(Sdk(Record::Kind::Call, Stamp(1, 1), "android-ui", bridge, "R#1", "LoadAD"), 100),
        at(Sdk(Record::Kind::Event, Stamp(2, 2), "vivo-sdk", listener, "", "onAdReady"), 800),
        at(Sdk(Record::Kind::Call, Stamp(2, 3), "android-ui", bridge, "R#1", "ShowAD"), 800),
        at(Sdk(Record::Kind::Event, Stamp(3, 4), "vivo-sdk", listener, "", "onAdShow"), 800),
        at(Sdk(Record::Kind::Event, Stamp(4, 5), "vivo-sdk", listener, "", "onRewardVerify"),
           15800),
        at(Sdk(Record::Kind::Event, Stamp(5, 6), "vivo-sdk", listener, "", "onAdClose"), 16300),
        at(Sdk(Record::Kind::Call, Stamp(6, 7), "android-ui", bridge, "R#1", "LoadAD"), 20000),
    };
    const auto summary = Summarize(records);
    // Each LoadAD opens a span of its own, even though both calls are made on R#1.
    ASSERT_EQ(summary.ads.size(), 2u);
    const auto& first = summary.ads[0];
    EXPECT_EQ(first.kind, "rewardVideo");
    EXPECT_EQ(first.requested, 100);
    EXPECT_EQ(first.ready, 800);
    EXPECT_EQ(first.shown, 800);
    // The span ends with onAdClose at 16300, not with the verification at 15800. The verification
    // decides the outcome instead, which reads "rewarded" although a close ended the ad.
    EXPECT_EQ(first.ended, 16300);
    EXPECT_EQ(first.outcome, "rewarded");
    // The second load has no event after it, so its span is still open when the records run out.
    EXPECT_EQ(summary.ads[1].outcome, "open");
    EXPECT_EQ(summary.adsRequested, 2);
    EXPECT_EQ(summary.adsShown, 1);
}

TEST(Summary, EndsEachSpanTheWayItsAdEnded) {
    const std::string pkg = "com.my.vivos.sdk.bridge.";
    const std::string interstitialListener =
        "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener";
    const std::string splashListener =
        "com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener";
    // Both lambdas below advance this counter, so the n-th record made gets epoch n and time n *
    // 100. The end times expected further down are read off a record's position in the list.
    std::uint32_t epoch = 0;
    auto call = [&](const std::string& bridge, const std::string& target,
                    const std::string& method) {
        ++epoch;
        Record r = Sdk(Record::Kind::Call, Stamp(epoch, epoch), "android-ui", pkg + bridge, target,
                       method);
        r.millis = epoch * 100;
        return r;
    };
    auto event = [&](const std::string& listener, const std::string& method) {
        ++epoch;
        Record r = Sdk(Record::Kind::Event, Stamp(epoch, epoch), "vivo-sdk", listener, "", method);
        r.millis = epoch * 100;
        return r;
    };
    // A braced list is evaluated left to right, which keeps the shared counter in step with the
    // written order. Inserting a record shifts the times of all that follow and with them the
    // wanted values.
    const std::vector<Record> records = {
        call("InterstitialADShowBridge", "I#1", "LoadAD"),
        event(interstitialListener, "onAdFailed"),
        // Both interstitial kinds share one listener: the event goes to the open span.
        call("InterstitialVideoADShowBridge", "V#1", "LoadAD"),
        event(interstitialListener, "onAdClick"),
        event(interstitialListener, "onAdClose"),
        call("BannerADShowBridge", "B#1", "LoadAD"),
        call("BannerADShowBridge", "B#1", "LoadAD"),
        call("BannerADShowBridge", "B#1", "DestroyAD"),
        call("SplashADBridge", "S#1", "LoadAD"),
        event(splashListener, "onAdSkip"),
        call("SplashADBridge", "S#2", "LoadAD"),
        event(splashListener, "onAdTimeOver"),
    };
    const auto summary = Summarize(records);
    struct Want {
        const char* kind;
        const char* outcome;
        std::int64_t ended;
        bool clicked;
    };
    // Loading B#1 again ends its first span as "replaced" at 700, the time of the seventh record,
    // and opens another that DestroyAD ends at 800. The click at 400 marks the interstitialVideo
    // span without ending it; the close at 500 does that.
    const std::vector<Want> wanted = {
        {"interstitial", "failed", 200, false}, {"interstitialVideo", "closed", 500, true},
        {"banner", "replaced", 700, false},     {"banner", "destroyed", 800, false},
        {"splash", "skipped", 1000, false},     {"splash", "timeover", 1200, false},
    };
    ASSERT_EQ(summary.ads.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto& ad = summary.ads[i];
        EXPECT_EQ(ad.kind, wanted[i].kind) << i;
        EXPECT_EQ(ad.outcome, wanted[i].outcome) << i;
        EXPECT_EQ(ad.ended, wanted[i].ended) << i;
        EXPECT_EQ(ad.clicked, wanted[i].clicked) << i;
    }
    EXPECT_EQ(summary.adsRequested, 6);
    EXPECT_EQ(summary.adsFailed, 1);
    // The key is the class name without its package, a dot and the method. Both loads of B#1
    // count, and at() throws if the key is missing.
    EXPECT_EQ(summary.calls.at("BannerADShowBridge.LoadAD"), 2);
}

TEST(Distribution, NearestRankPercentiles) {
    std::vector<double> values;
    // The values go in from 100 down to 1, so a result that relied on sorted input would be wrong.
    for (int i = 100; i >= 1; --i) values.push_back(i);
    const auto d = Distribute(values);
    EXPECT_DOUBLE_EQ(d.min, 1);
    EXPECT_DOUBLE_EQ(d.p5, 5);
    EXPECT_DOUBLE_EQ(d.mean, 50.5);
    // Nearest rank picks a value that is in the data: the 50th of 100 is 50. Averaging the two
    // middle values would give 50.5, which here is the mean.
    EXPECT_DOUBLE_EQ(d.p50, 50);
    EXPECT_DOUBLE_EQ(d.p95, 95);
    EXPECT_DOUBLE_EQ(d.max, 100);
    // With a single value each percentile has to round up to rank 1; rounding 0.05 down would give
    // a rank that does not exist.
    const auto one = Distribute({7});
    EXPECT_DOUBLE_EQ(one.min, 7);
    EXPECT_DOUBLE_EQ(one.p5, 7);
    EXPECT_DOUBLE_EQ(one.p50, 7);
    EXPECT_DOUBLE_EQ(one.p95, 7);
    // No values at all give 0 instead of reading a first or last element.
    EXPECT_DOUBLE_EQ(Distribute({}).max, 0);
}

TEST(Random, OneSeedOneSequenceAndBoundsHold) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        // The |= does not short-circuit, so c draws in each round and stays in step with a and b.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
    // A fixed value: the choices must not change with the compiler or library.
    EXPECT_EQ(Random(1).Next(), 0x910a2dec89025cc1ull);
    std::set<std::int64_t> seen;
    Random r(7);
    // Both ends of the range are included, so six values can occur, from -2 to 3. With 2000 draws
    // each should turn up, and the fixed seed makes the outcome the same on each run. Unit is
    // drawn in between and excludes 1.0.
    for (int i = 0; i < 2000; ++i) {
        const auto v = r.Between(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
        const double u = r.Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A range of one value is allowed and gives that value.
    EXPECT_EQ(r.Between(5, 5), 5);
}

}  // namespace
}  // namespace store::desktop::sim

/*
 * Scripted ads from the simulated store are played through real ad units, and the order in which
 * handlers run is compared with an expected list. A test registers a manager, fills a unit's
 * callback fields, sets the store's next answer, requests a load and then advances virtual time
 * with DeliverFor. Handlers write short entries to a journal, so a missing, extra, misrouted or
 * reordered event shows up as a list difference. The later tests change handlers between the
 * request and the delivery, to pin down that a load works with the handlers present at its
 * request.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AdUnitFixture.h"
#include "AdUnitKinds.h"
#include "storelayer/javabridge/VivoAdErrorObjectAgent.h"

namespace store::testing {
namespace {

using desktop::SimAdKind;
using desktop::StoreSimulator;
using Entries = std::vector<std::string>;

// Every listener event of a unit reaches the handlers of the unit field of the same name, as they
// were when the load was requested.
class EventRoutingTest : public AdUnitTest {
  protected:
    // The handler keeps its own copy of the text but points at the fixture, so it must not run
    // after the test object is gone.
    Callback<> Note(std::string entry) {
        return [this, entry] { journal_.Add(entry); };
    }
    // The suffix records whether the view was non-null: an expected "ready(view)" fails with
    // "ready()" if the event arrives without its view.
    Callback<JObjectRef> NoteView(std::string entry) {
        return [this, entry](JObjectRef view) { journal_.Add(entry + (view ? "(view)" : "()")); };
    }
    // Code and message go into one entry, so a single comparison checks both: 40218 with "no ad to
    // fill" gives "failed 40218 no ad to fill". An absent message is written as "<null>".
    Callback<VivoAdErrorObjectAgent> NoteError() {
        return [this](VivoAdErrorObjectAgent error) {
            journal_.Add("failed " + std::to_string(error.getCode()) + " " +
                         error.getMsg().value_or("<null>"));
        };
    }

    // A fill whose show the player sees through every event of the kind, then a no-fill.
    Entries Play(SimAdKind kind, const std::string& play, ADBridge& unit) {
        // The answer is chosen per ad kind and has to be in place before the load that should get
        // it.
        StoreSimulator::AnswerAdFill(kind, 100, play);
        unit.LoadAD("id");
        // One virtual second is ample: the fill comes after 100 ms and the longest script used
        // here ends 30 ms after the show.
        DeliverFor(1000);
        StoreSimulator::AnswerAdNoFill(kind, 40218, "no ad to fill", 100);
        unit.LoadAD("id");
        DeliverFor(1000);
        // The journal is not cleared between the two loads, so the result lists the events of the
        // filled load followed by the failure of the second.
        return journal_.Entries();
    }

    // The two interstitial units share their listener and their fields.
    template <class Unit>
    Entries PlayInterstitial(SimAdKind kind) {
        // Unit and kind must name the same ad type, because the store's answer is set by kind, not
        // by unit.
        const auto unit = std::make_shared<Unit>("id");
        Unit* raw = unit.get();
        unit->onAdReadyCallback += Note("ready");
        // Handlers run in the order they were added, so "ready" is written before the show starts.
        // The raw pointer avoids a cycle: a shared_ptr captured here would make the unit own
        // itself through its own handler.
        unit->onAdReadyCallback += [raw] { raw->ShowAD(); };
        unit->onAdShowCallback += Note("show");
        unit->onAdClickCallback += Note("click");
        unit->onAdCloseCallback += Note("close");
        unit->onAdFailedCallback += NoteError();
        return Play(kind, "show@0 click@10 close@20", *unit);
    }

    // Gathers entries across all loads of one test, so later expectations must include the earlier
    // entries too.
    Journal journal_;
};

TEST_F(EventRoutingTest, Splash) {
    CreateManager();
    const auto unit = std::make_shared<SplashAD>("id");
    SplashAD* raw = unit.get();
    unit->onAdReadyCallback += NoteView("ready");
    // The splash ready event passes a view, so this handler has to accept one even though it
    // ignores it.
    unit->onAdReadyCallback += [raw](const JObjectRef&) { raw->ShowAD(); };
    unit->onAdShowCallback += Note("show");
    unit->onAdClickCallback += Note("click");
    unit->onAdSkipCallback += Note("skip");
    unit->onAdTimeOverCallback += Note("timeover");
    unit->onAdFailedCallback += NoteError();
    // With the fill at 100 ms, the show falls at 100, the click at 110, the skip at 120 and the
    // time-over at 130. One play thus covers both ways a splash ends.
    EXPECT_EQ(Play(SimAdKind::Splash, "show@0 click@10 skip@20 timeover@30", *unit),
              (Entries{"ready(view)", "show", "click", "skip", "timeover",
                       "failed 40218 no ad to fill"}));
}

TEST_F(EventRoutingTest, Banner) {
    CreateManager();
    const auto unit = std::make_shared<BannerAD>("id");
    BannerAD* raw = unit.get();
    unit->onAdReadyCallback += NoteView("ready");
    unit->onAdReadyCallback += [raw](const JObjectRef&) { raw->ShowAD(); };
    unit->onAdShowCallback += Note("show");
    unit->onAdClickCallback += Note("click");
    unit->onAdCloseCallback += Note("close");
    unit->onAdFailedCallback += NoteError();
    EXPECT_EQ(Play(SimAdKind::Banner, "show@0 click@10 close@20", *unit),
              (Entries{"ready(view)", "show", "click", "close", "failed 40218 no ad to fill"}));
}

TEST_F(EventRoutingTest, Interstitial) {
    CreateManager();
    EXPECT_EQ(PlayInterstitial<InterstitialAD>(SimAdKind::Interstitial),
              (Entries{"ready", "show", "click", "close", "failed 40218 no ad to fill"}));
}

TEST_F(EventRoutingTest, InterstitialVideo) {
    CreateManager();
    EXPECT_EQ(PlayInterstitial<InterstitialVideoAD>(SimAdKind::InterstitialVideo),
              (Entries{"ready", "show", "click", "close", "failed 40218 no ad to fill"}));
}

TEST_F(EventRoutingTest, RewardVideo) {
    CreateManager();
    const auto unit = std::make_shared<RewardVideoAD>("id");
    RewardVideoAD* raw = unit.get();
    unit->onAdReadyCallback += Note("ready");
    unit->onAdReadyCallback += [raw] { raw->ShowAD(); };
    unit->onAdShowCallback += Note("show");
    unit->onAdClickCallback += Note("click");
    // The script puts the reward at 20 ms and the close at 30 ms after the show, so "reward" must
    // come before "close" in the list.
    unit->onRewardVerifyCallback += Note("reward");
    unit->onAdCloseCallback += Note("close");
    unit->onAdFailedCallback += NoteError();
    EXPECT_EQ(Play(SimAdKind::RewardVideo, "show@0 click@10 reward@20 close@30", *unit),
              (Entries{"ready", "show", "click", "reward", "close", "failed 40218 no ad to fill"}));
}

TEST_F(EventRoutingTest, NativeTemplate) {
    CreateManager();
    const auto unit = std::make_shared<NativeTemplateAD>("id");
    NativeTemplateAD* raw = unit.get();
    unit->onAdReadyCallback += NoteView("ready");
    unit->onAdReadyCallback += [raw](const JObjectRef&) { raw->ShowAD(); };
    // Show, click and close carry the view for this unit as well, not just ready, hence NoteView
    // for all of them.
    unit->onAdShowCallback += NoteView("show");
    unit->onAdClickCallback += NoteView("click");
    unit->onAdCloseCallback += NoteView("close");
    unit->onAdFailedCallback += NoteError();
    EXPECT_EQ(Play(SimAdKind::NativeTemplate, "show@0 click@10 close@20", *unit),
              (Entries{"ready(view)", "show(view)", "click(view)", "close(view)",
                       "failed 40218 no ad to fill"}));
}

// The two interstitial units share a listener class, not a listener: with loads of both in
// flight at once, each unit's events reach its own handlers and its show its own bridge object.
TEST_F(EventRoutingTest, BothInterstitialUnitsServeTheirOwnLoadsInFlightAtOnce) {
    CreateManager();
    // Two journals keep the units apart: an event delivered to the wrong unit lands in the wrong
    // list. They are declared before the units, whose handlers refer to them, and so are destroyed
    // after them.
    Journal imageHeard;
    Journal videoHeard;
    const auto listen = [](auto& unit, Journal& heard) {
        auto* raw = unit.get();
        unit->onAdReadyCallback += [raw, &heard] {
            heard.Add("ready");
            raw->ShowAD();
        };
        unit->onAdShowCallback += [&heard] { heard.Add("show"); };
        unit->onAdClickCallback += [&heard] { heard.Add("click"); };
        unit->onAdCloseCallback += [&heard] { heard.Add("close"); };
        // No failure is expected; the handler makes an unexpected one visible in the comparison.
        unit->onAdFailedCallback +=
            [&heard](const VivoAdErrorObjectAgent&) { heard.Add("failed"); };
    };
    const auto image = std::make_shared<InterstitialAD>("image-id");
    const auto video = std::make_shared<InterstitialVideoAD>("video-id");
    listen(image, imageHeard);
    listen(video, videoHeard);
    // The image ad is ready at 300 ms and closes at 400; the video is ready at 100 and closes at
    // 600. All image events therefore fall between the video's show and its close.
    StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 300, "show@0 click@10 close@100");
    StoreSimulator::AnswerAdFill(SimAdKind::InterstitialVideo, 100, "show@0 close@500");
    // Without an argument the load uses the post id given to the constructor, which the argument
    // checks below confirm.
    image->LoadAD();
    video->LoadAD();  // ready first, closed last: its events come around the image's
    DeliverFor(2000);

    EXPECT_EQ(imageHeard.Entries(), (Entries{"ready", "show", "click", "close"}));
    // The video's script has no click, so a "click" here could only be the image's, misrouted.
    EXPECT_EQ(videoHeard.Entries(), (Entries{"ready", "show", "close"}));
    const auto imageCalls = CallsOn("InterstitialADShowBridge");
    const auto videoCalls = CallsOn("InterstitialVideoADShowBridge");
    // These assertions stop the test before the indexing below could read past the end of a
    // shorter list.
    ASSERT_EQ(Methods(imageCalls), (Entries{"LoadAD", "ShowAD"}));
    ASSERT_EQ(Methods(videoCalls), (Entries{"LoadAD", "ShowAD"}));
    EXPECT_EQ(imageCalls[0].args.at(1), "image-id");
    EXPECT_EQ(videoCalls[0].args.at(1), "video-id");
    // The target is the object a call was made on; different targets show that each unit loads
    // through a bridge object of its own.
    EXPECT_NE(imageCalls[0].target, videoCalls[0].target);
    EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
}

TEST_F(EventRoutingTest, AHandlerAddedAfterTheRequestServesOnlyLaterLoads) {
    CreateManager();
    const auto unit = std::make_shared<BannerAD>("id");
    unit->onAdReadyCallback += NoteView("early");
    unit->LoadAD("id");
    // Added while the load is still waiting for its answer, yet too late for it: the first list
    // holds "early" alone.
    unit->onAdReadyCallback += NoteView("late");
    DeliverFor(1000);
    EXPECT_EQ(journal_.Entries(), (Entries{"early(view)"}));

    unit->LoadAD("id");
    // Assignment drops both earlier handlers from the field, but the pending load still calls
    // "early" and "late". "replacement" is first heard by the third load.
    unit->onAdReadyCallback = NoteView("replacement");  // after the request again
    DeliverFor(1000);
    EXPECT_EQ(journal_.Entries(), (Entries{"early(view)", "early(view)", "late(view)"}));

    unit->LoadAD("id");
    DeliverFor(1000);
    EXPECT_EQ(journal_.Entries(),
              (Entries{"early(view)", "early(view)", "late(view)", "replacement(view)"}));
}

// With handlers on both sides, each load hears the field's and then its own as both were at
// its request: a change of either side shows from the next load on, and the same handlers
// again (also in a list made anew) serve as before.
TEST_F(EventRoutingTest, EachLoadHearsTheFieldAndItsOwnHandlersAsTheyWereAtItsRequest) {
    CreateManager();
    const auto unit = std::make_shared<BannerAD>("id");
    const Callback<JObjectRef> a = NoteView("a");
    const Callback<JObjectRef> b = NoteView("b");
    const Callback<JObjectRef> own1 = NoteView("own1");
    const Callback<JObjectRef> own2 = NoteView("own2");
    struct Step {
        Callback<JObjectRef> field;
        Callback<JObjectRef> own;
        Entries heard;
    };
    // The rows run in order on one unit, so each also tests the change from the row before: a
    // repeat, a changed field, a changed own list, either side empty, and finally a return to the
    // first pair.
    const Step steps[] = {
        {a, own1, {"a(view)", "own1(view)"}},
        {a, own1, {"a(view)", "own1(view)"}},
        {a + b, own1, {"a(view)", "b(view)", "own1(view)"}},
        {a + b, own2, {"a(view)", "b(view)", "own2(view)"}},
        {b, own2, {"b(view)", "own2(view)"}},
        {b, {}, {"b(view)"}},
        {{}, own1, {"own1(view)"}},
        {a, own1, {"a(view)", "own1(view)"}},
    };
    Entries expected;
    for (const Step& step : steps) {
        unit->onAdReadyCallback = step.field;
        BannerAD::LoadHandlers own;
        own.onAdReadyCallback = step.own;
        StoreSimulator::AnswerAdFill(SimAdKind::Banner, 100, "");
        unit->LoadAD("id", own);
        // If the load read the field at delivery, this entry would appear in the journal. The next
        // step overwrites it before its own request.
        unit->onAdReadyCallback = NoteView("after the request");
        DeliverFor(1000);
        // The expectation grows with the journal: after the first three steps it holds 2 + 2 + 3 =
        // 7 entries.
        expected.insert(expected.end(), step.heard.begin(), step.heard.end());
        EXPECT_EQ(journal_.Entries(), expected);
    }
}

TEST_F(EventRoutingTest, ARewardWithNoHandlerAtTheRequestReachesNobody) {
    CreateManager();
    const auto unit = std::make_shared<RewardVideoAD>("id");
    RewardVideoAD* raw = unit.get();
    unit->onAdReadyCallback += [raw] { raw->ShowAD(); };
    StoreSimulator::AnswerAdFill(SimAdKind::RewardVideo, 100, "show@0 reward@20 close@30");
    unit->LoadAD("id");
    // The reward handler is the only one that writes to the journal, so an empty journal means the
    // event found no handler, even though one was in the field by the time it came.
    unit->onRewardVerifyCallback += Note("reward");
    DeliverFor(1000);
    EXPECT_TRUE(journal_.Entries().empty());
    EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
}

TEST_F(EventRoutingTest, SplashEventsWithEmptyHandlersDoNothing) {
    CreateManager();
    const auto unit = std::make_shared<SplashAD>("id");
    SplashAD* raw = unit.get();
    unit->onAdReadyCallback += [raw](const JObjectRef&) { raw->ShowAD(); };
    StoreSimulator::AnswerAdFill(SimAdKind::Splash, 100, "show@0 click@10 skip@20 timeover@30");
    unit->LoadAD("id");
    DeliverFor(1000);
    EXPECT_TRUE(StoreSimulator::ListenerFailures().empty());
    // The ShowAD call proves that the ready event arrived; without it the test could pass with no
    // show at all.
    EXPECT_EQ(Methods(CallsOn("SplashADBridge")), (Entries{"LoadAD", "ShowAD"}));
}

// A load's own handlers hear that load only, after the field's (or instead of them, for the
// events they set, when the request says so); they never change the fields.
TEST_F(EventRoutingTest, ALoadsOwnHandlersServeThatLoadBesideOrInsteadOfTheFields) {
    struct Case {
        const char* name;
        OwnHandlers how;
        bool ownFailure;   // the load's handlers set the failure event too
        Entries expected;  // a filled load, then a failed one, then one without own handlers
    };
    // In the "instead" case the load's handlers leave the failure event unset, so the field's
    // handler still hears the failed load. Its filled load gives "own ready" alone, since that
    // event is set.
    const Case cases[] = {
        {"beside",
         OwnHandlers::BesideFields,
         true,
         {"field ready", "own ready", "field failed", "own failed", "field failed"}},
        {"instead",
         OwnHandlers::InsteadOfFields,
         false,
         {"own ready", "field failed", "field failed"}},
    };
    CreateManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write to the same journal; the first adds five entries, so the second
        // compares from index 5 on.
        const std::size_t before = journal_.Entries().size();
        const auto unit = std::make_shared<InterstitialAD>("id");
        // The handler takes any arguments, so the same helper fits the ready event, which has
        // none, and the failure event, which passes an error.
        const auto note = [this](std::string entry) {
            return [this, entry](const auto&...) { journal_.Add(entry); };
        };
        unit->onAdReadyCallback += note("field ready");
        unit->onAdFailedCallback += note("field failed");
        InterstitialAD::LoadHandlers own;
        own.onAdReadyCallback = note("own ready");
        if (c.ownFailure) own.onAdFailedCallback = note("own failed");

        StoreSimulator::AnswerAdFill(SimAdKind::Interstitial, 100, "show@0");
        unit->LoadAD("id", own, c.how);
        DeliverFor(1000);
        StoreSimulator::AnswerAdNoFill(SimAdKind::Interstitial, 40218, "no fill", 100);
        unit->LoadAD("id", own, c.how);
        DeliverFor(1000);
        // The no-fill answer is still in force, so this load fails too; "field failed" alone shows
        // that the earlier loads' own handlers are gone.
        unit->LoadAD("id");
        DeliverFor(1000);
        const Entries all = journal_.Entries();
        EXPECT_EQ(Entries(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.expected);
        // A size of one shows that the loads' own handlers were not added to the fields.
        EXPECT_EQ(unit->onAdReadyCallback.Size(), 1u);
        EXPECT_EQ(unit->onAdFailedCallback.Size(), 1u);
    }
}

}  // namespace
}  // namespace store::testing

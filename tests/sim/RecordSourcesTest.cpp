// Rewards and consent as the game and the gate make them, and the store's defaults as the
// simulated store declares them: the simulator reads these, not signs of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/jvm/JvmTestEnvironment.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/storesim/StoreSimulator.h"

namespace store::desktop::sim {
namespace {

// Each test plays its scenario text on one runner and then reads what that runner recorded, either
// while the session is still open or after Finish has turned it into a result.
class RecordSourcesTest : public JvmTest {
  protected:
    void Run(const std::string& text) { runner_.RunBlock(ParseScenario(text, "t.scn").statements); }
    std::vector<std::string> Texts(Record::Kind kind) {
        std::vector<std::string> texts;
        for (const auto& record : runner_.Records())
            if (record.kind == kind) texts.push_back(record.text);
        return texts;
    }
    // The result refers into the vector passed in, so the caller has to keep that vector in a
    // local. A method that was not recorded throws with its name, which fails the test with a
    // readable cause.
    const Record& First(const std::vector<Record>& records, const std::string& method) {
        const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) {
            return (r.kind == Record::Kind::Call || r.kind == Record::Kind::Event) &&
                   r.sdk.method == method;
        });
        if (it == records.end()) throw std::out_of_range(method);
        return *it;
    }
    // An unknown name throws instead of returning false, so a renamed rule is not mistaken for a
    // broken one.
    static bool Held(const RunResult& run, const std::string& name) {
        for (const auto& r : run.invariants)
            if (r.name == name) return r.Held();
        throw std::out_of_range(name);
    }

    // Must stay declared before the runner, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    DesktopStack stack_;
    Runner runner_{stack_, {}};
};

TEST_F(RecordSourcesTest, ConsentIsWhatTheGateStoredInTheRunsOrder) {
    Run("launch first\nwait 1s\nplayer allow\nwait 1s\n");
    const auto given = runner_.ConsentGiven();
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].kind, Record::Kind::Consent);
    EXPECT_EQ(given[0].thread, "main");
    EXPECT_EQ(given[0].text, "consent given: IsAgreePrivacy=1");
    // Kept out of the timeline, where the gate's own line shows it.
    EXPECT_TRUE(Texts(Record::Kind::Consent).empty());

    const auto run = Finish(runner_, "t", 1);
    ASSERT_TRUE(run.Ok());
    // The store calls the consent released come after it, and only the stored consent counts.
    auto ordered = run.records;
    // The consent is appended at the end and takes its real place only through the sort by order,
    // so the comparison below depends on SortByOrder.
    ordered.push_back(given[0]);
    SortByOrder(ordered);
    const auto consent = std::find_if(ordered.begin(), ordered.end(), [](const Record& r) {
        return r.kind == Record::Kind::Consent;
    });
    const auto init = std::find_if(ordered.begin(), ordered.end(), [](const Record& r) {
        return r.kind == Record::Kind::Call && r.sdk.method == "InitBaseSDK_NoLogin";
    });
    ASSERT_NE(init, ordered.end());
    // This also covers a missing consent: the search would then give end(), which does not come
    // before init.
    EXPECT_LT(consent, init);
    // The consent went only into the ordered copy. Checked without it, the same records break a
    // rule, although the finished run was Ok.
    EXPECT_FALSE(AllHeld(CheckInvariants(run.records, {})));
}

TEST_F(RecordSourcesTest, AReturningPlayersConsentIsTheOneFoundStored) {
    Run("launch returning\nwait 1s\n");
    EXPECT_TRUE(runner_.ConsentGiven().empty());
    // The reverse of a first launch: a consent found stored does appear in the timeline, and
    // ConsentGiven stays empty.
    EXPECT_EQ(Texts(Record::Kind::Consent),
              std::vector<std::string>{"consent found stored: IsAgreePrivacy=1"});
    EXPECT_TRUE(Held(Finish(runner_, "t", 1), "consent-before-sdk"));
}

TEST_F(RecordSourcesTest, ARewardIsWhatTheGameGrantedNotAHundredMoreDiamonds) {
    Run("launch returning\nwait 1s\n");
    auto& profile = runner_.Game().Game().Profile();
    // Raises the balance by exactly what a reward gives, but without granting one, so a tally that
    // watched the balance would count it.
    profile.SetDiamonds(profile.Diamonds() + 100);
    EXPECT_EQ(runner_.Tally().rewards, 0);
    // ShopReward returns a callable, and the second pair of parentheses runs it.
    runner_.ShopReward()();
    EXPECT_EQ(runner_.Tally().rewards, 1);
    // This is the balance and not the sum granted: 300 after the change by hand, plus the 100 of
    // the reward.
    EXPECT_EQ(runner_.Tally().diamonds, 400);
    EXPECT_EQ(Texts(Record::Kind::Reward),
              std::vector<std::string>{"reward granted: +100 diamonds, balance 400"});
    const auto steps = Texts(Record::Kind::Step);
    // The change by hand is still recorded, as a step with the new balance and not as a reward.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "diamonds: balance 300"), steps.end());
}

TEST_F(RecordSourcesTest, TheStoresDefaultsAreWhatItAnswersUnscripted) {
    const auto defaults = StoreSimulator::Defaults();
    EXPECT_EQ(defaults.token, StoreSimulator::LoginToken(defaults.uid));
    Run("launch returning login\nwait 2s\n");
    const auto records = runner_.Records();
    const auto& call = First(records, "InitBaseSDK");
    const auto& login = First(records, "onVivoAccountLogin");
    EXPECT_EQ(login.millis - call.millis, defaults.loginLatencyMs);
    // The record shows a placeholder where the token was, so the real value has to be looked for
    // among the runner's secrets.
    EXPECT_EQ(login.sdk.args,
              (std::vector<std::string>{defaults.userName, defaults.uid, "<token>"}));
    // The runner hides the default token without a scenario line naming it.
    const auto& secrets = runner_.Secrets();
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), defaults.token), secrets.end());
}

TEST_F(RecordSourcesTest, ALoginThatNamesOnlyItsUidGetsTheStoresTokenForIt) {
    Run("store login ok uid=\"555\" latency=50ms\nlaunch returning login\nwait 2s\n");
    const auto records = runner_.Records();
    const auto& login = First(records, "onVivoAccountLogin");
    // The scenario's latency replaces the default one, while the user name it leaves out still
    // comes from the defaults.
    EXPECT_EQ(login.millis - First(records, "InitBaseSDK").millis, 50);
    EXPECT_EQ(login.sdk.args.at(0), StoreSimulator::Defaults().userName);
    EXPECT_EQ(login.sdk.args.at(1), "555");
    const auto& secrets = runner_.Secrets();
    // The scenario never spells this token out; it is made from the uid, and the runner has to
    // hide it all the same.
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "token-555"), secrets.end());
}

TEST_F(RecordSourcesTest, APlayScriptEndsAndEarnsItsRewardAsTheStorePlaysByDefault) {
    using Sim = StoreSimulator;
    // The script has no show@0, because it is the ending that follows a show. A banner has none,
    // hence the empty text below.
    EXPECT_EQ(Sim::WatchedToTheEnd(SimAdKind::RewardVideo), "reward@15000 close@15500");
    EXPECT_EQ(Sim::RewardAfterMillis(SimAdKind::RewardVideo), 15000);
    EXPECT_EQ(Sim::WatchedToTheEnd(SimAdKind::Banner), "");
    // Minus one stands for no reward at all, since 0 would read as a reward at the moment of the
    // show.
    EXPECT_EQ(Sim::RewardAfterMillis(SimAdKind::Interstitial), -1);
    Run("store rewardVideo fill closes 20s\nstore rewardVideo fill closes 4s\n"
        "store interstitial fill clicks 1s\nstore banner fill clicks 1s\n");
    auto notes = Texts(Record::Kind::Step);
    std::erase_if(notes, [](const std::string& text) { return text.rfind("store: ", 0) != 0; });
    // A close at 20000 lies after the reward's 15000 and keeps it, while one at 4000 comes too
    // soon and drops it. A click goes before the kind's usual ending, and for a banner it is the
    // last entry.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "store: rewardVideo fills, then \"show@0 reward@15000 close@20000\"",
                         "store: rewardVideo fills, then \"show@0 close@4000\"",
                         "store: interstitial fills, then \"show@0 click@1000 " +
                             Sim::WatchedToTheEnd(SimAdKind::Interstitial) + "\"",
                         "store: banner fills, then \"show@0 click@1000\""}));
}

}  // namespace
}  // namespace store::desktop::sim

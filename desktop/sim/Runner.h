#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/game/GameDriver.h"
#include "desktop/host/DesktopStack.h"
#include "desktop/runtime/WatchedPreferences.h"
#include "desktop/sim/Random.h"
#include "desktop/sim/Records.h"
#include "desktop/sim/ScenarioLimits.h"
#include "desktop/sim/ScenarioSyntax.h"
#include "storelayer/hostgame/HostGame.h"
#include "storelayer/launch/OPermissionHandler.h"

namespace store::desktop::sim {

struct RunOptions {
    std::uint64_t seed = 1;
    // Frames are paced to the wall clock: one virtual second takes one real second.
    bool realTime = false;
    // No wait or `at` goes past this virtual time; one that would ends the run (ScenarioError).
    std::int64_t maxMillis = kDefaultMaxMillis;
};

// How the game is launched.
struct LaunchSetup {
    // The stored "IsAgreePrivacy"; none: absent (a first launch).
    std::optional<int> consent;
    // The manager starts the base SDK with account login and real-name query.
    bool login = false;
    std::map<std::string, int> prefs;
};

// What the game granted, as its profile store announced it.
struct GameTally {
    int diamonds = 0;  // the balance now
    int rewards = 0;   // rewards the game granted so far
};

// A failed `expect` line, or a step the scenario asked for that could not be done (a tap on
// a button that is not on screen).
struct ExpectationFailure {
    std::int64_t millis = 0;
    std::string where;  // file:line:column
    std::string message;
    bool step = false;  // a step, not an expect line
};

// Plays scenarios on one desktop stack with the sample game, on virtual time, drawing random
// choices from its seed. Main loop thread only.
class Runner {
  public:
    Runner(DesktopStack& stack, RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Every statement in order (stopping when the app quits), then one settling second.
    void Run(const Scenario& scenario);
    void RunBlock(const Block& block);
    void Execute(const Statement& statement);
    // Runs frames for one virtual second so that work already handed over finishes.
    void Settle();

    // --- time ---
    std::int64_t NowMillis() const;
    void AdvanceBy(std::int64_t millis);
    void AdvanceTo(std::int64_t millis);
    // Frames run so far.
    std::uint64_t Frames() const;
    // The app has quit: the scenario is over.
    bool Stopped() const;

    // --- for the commands ---
    DesktopStack& Stack() { return stack_; }
    Random& Rng() { return random_; }
    double Draw(const Quantity& quantity);
    std::int64_t DrawInt(const Quantity& quantity);
    LaunchSetup& Setup() { return setup_; }
    bool Launched() const { return launched_; }
    // Launches the game with the setup so far (once; later calls do nothing).
    void Launch();
    // The game, launched first when it is not yet.
    GameDriver& Game();
    // A record of the simulator's own step, shown in the timeline.
    void Note(const std::string& text);
    void Fail(const SourcePos& where, const std::string& message, bool step = false);
    // The game's shop reward, the one action it passes with every rewarded request.
    const RewardAction& ShopReward();
    GameTally Tally() const;
    // The consent the gate stored during the run, as the host saw it written; kept out of the
    // timeline, where the gate's own log line shows it.
    std::vector<Record> ConsentGiven() const;
    // The game's permission requester (made on first use, on a node kept across screens) and
    // the flag of its last report.
    OPermissionHandler& Permissions();
    void PermissionReport(bool granted) { permissionsGranted_ = granted; }
    std::optional<bool> PermissionsGranted() const { return permissionsGranted_; }
    // Texts that must never reach an output (auth tokens handed to the store).
    void AddSecret(const std::string& secret);
    const std::vector<std::string>& Secrets() const { return secrets_; }

    // --- results ---
    // Everything recorded, in the run's order.
    std::vector<Record> Records();
    const std::vector<ExpectationFailure>& Failures() const { return failures_; }
    // Statements skipped because the app had quit.
    int Skipped() const { return skipped_; }

  private:
    void Frame();
    // Runs frames up to `millis`, which the statement at `where` asked for, within the ceiling.
    void AdvanceWithin(const SourcePos& where, double millis);
    void Own(Record record);
    // Records the game's screen and top popup when they changed.
    void WatchScreens();
    void OnBalance(const BalanceChange& change);
    void OnPreference(const PreferenceWrite& write);

    DesktopStack& stack_;
    RunOptions options_;
    Random random_;
    LaunchSetup setup_;
    bool launched_ = false;
    std::unique_ptr<GameDriver> game_;
    int balanceListener_ = 0;
    int preferenceWatcher_ = 0;
    mutable std::mutex mutex_;  // the balance listener may be called on any thread
    GameTally tally_;
    std::vector<Record> own_;
    std::vector<Record> consentGiven_;
    std::vector<std::string> secrets_;
    std::shared_ptr<OPermissionHandler> permissions_;
    int shownScreen_ = -1;
    std::string shownName_;
    int shownTop_ = -1;
    std::optional<bool> permissionsGranted_;
    std::vector<ExpectationFailure> failures_;
    int skipped_ = 0;
    std::int64_t wallStart_ = 0;
};

}  // namespace store::desktop::sim

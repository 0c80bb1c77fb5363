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
    // To `millis` for a command (its step fails past the virtual-time ceiling).
    void AdvanceWithin(double millis);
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
    // A choice made that the player cannot see (a refusal, an ad not asked for), in the timeline.
    void Decision(const std::string& text);
    // Something the scenario asked for that happened otherwise than written (an `at` whose time
    // had passed): a timeline line, and kept for the report.
    void Warn(const SourcePos& where, const std::string& message);
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // The app leaves the screen (the activity paused, as Android pauses it when the player
    // switches away) and comes back (resumed). While away no frame runs: the game's code and
    // what the layer posted to its main thread wait; virtual time and the store go on.
    void Background();
    void Foreground();
    bool InBackground() const { return background_; }
    // The full-screen ad on screen now (shown and not yet closed), or none: taps then reach
    // the ad, not the game.
    std::optional<std::string> CoveringAd();
    // Waits, frame by frame, until no full-screen ad covers the screen; throws when nothing
    // pending in the store would close the one on screen.
    void AwaitUncovered();
    // The game's shop reward, the one action it passes with every rewarded request.
    const RewardAction& ShopReward();
    GameTally Tally() const;
    // The consent the gate stored during the run, as the host saw it written (the timeline
    // shows each as a decision).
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
    void CallActivity(bool pause);
    void WarnIfPast(const Statement& statement, double millis);
    // Runs frames up to `millis`, which the statement at `where` asked for, within the ceiling.
    void AdvanceWithin(const SourcePos& where, double millis);
    std::string CeilingText() const;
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
    std::vector<std::string> warnings_;
    bool background_ = false;
    std::int32_t deliveriesSeen_ = 0;
    std::map<std::string, std::string> covering_;  // listener type -> the ad it shows
};

}  // namespace store::desktop::sim

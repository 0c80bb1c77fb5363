/*
 * Plays a parsed scenario on one desktop stack by running frames of virtual time up to the moment
 * each statement asks for. Run hands its statements to RunBlock and Execute, which call each other
 * for nested blocks; waits end in AdvanceTo, which repeats Frame until the clock reaches the
 * target or the app quits. The game is launched on demand, so a scenario can change the launch
 * setup before the first step that needs it. Balance and preference callbacks share the tally and
 * the record lists with the main loop under one mutex, and Records merges those lists with what
 * the stack recorded.
 */
#include "desktop/sim/Runner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "desktop/game/GameScreens.h"
#include "desktop/runtime/ThreadName.h"
#include "desktop/sim/RecordOrder.h"
#include "desktop/sim/TextReport.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/launch/UIPrivacy.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop::sim {
namespace {

// Shared by the game driver and the paused branch of Frame, so virtual time moves in the same
// steps in the background as on screen.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A steady clock, so setting the system time cannot disturb the pacing. Only differences between
// two readings mean anything.
std::int64_t WallMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Real-time pacing counts from the wall time taken here, not from the launch.
Runner::Runner(DesktopStack& stack, RunOptions options)
    : stack_(stack), options_(options), random_(options.seed), wallStart_(WallMillis()) {
    StampLogLines(stack_.Log());
    // The token the store hands out when no scenario line names one.
    AddSecret(StoreSimulator::Defaults().token);
}

// Both callbacks capture `this`, so they are removed while the members they write to still exist.
// An id of 0 means Launch never registered one.
Runner::~Runner() {
    if (game_ && balanceListener_ != 0) game_->Game().Profile().Unsubscribe(balanceListener_);
    if (preferenceWatcher_ != 0) stack_.Host().PreferenceWrites().Unwatch(preferenceWatcher_);
}

// Takes the mutex itself, and std::mutex is not recursive: a caller must not hold it.
void Runner::Own(Record record) {
    std::lock_guard lock(mutex_);
    own_.push_back(std::move(record));
}

// The thread name comes with the change, since this may run off the main loop. A reward that lifts
// the balance from 100 to 200 reads "reward granted: +100 diamonds, balance 200"; any other change
// to 200 reads "diamonds: balance 200".
void Runner::OnBalance(const BalanceChange& change) {
    Record record;
    record.order = NextOrder();
    record.millis = NowMillis();
    record.thread = change.thread;
    record.kind = change.reward ? Record::Kind::Reward : Record::Kind::Step;
    record.text =
        (change.reward ? "reward granted: +" + std::to_string(change.after - change.before) +
                             " diamonds, balance "
                       : std::string("diamonds: balance ")) +
        std::to_string(change.after);
    {
        // The inner scope releases the lock before Own takes it again; holding it across that call
        // would deadlock.
        std::lock_guard lock(mutex_);
        tally_.diamonds = change.after;
        if (change.reward) ++tally_.rewards;
    }
    Own(std::move(record));
}

// Other keys, and a consent value below 1, are ignored. The record goes to its own list instead of
// own_, so ConsentGiven can return these writes alone.
void Runner::OnPreference(const PreferenceWrite& write) {
    if (write.key != UIPrivacy::kConsentKey || write.value < 1) return;
    Record record;
    record.kind = Record::Kind::Consent;
    record.order = NextOrder();
    record.millis = NowMillis();
    record.thread = write.thread;
    record.text = "consent given: " + write.key + "=" + std::to_string(write.value);
    std::lock_guard lock(mutex_);
    consentGiven_.push_back(std::move(record));
}

// Returns a copy made under the lock, so the caller can read it while callbacks keep adding. Tally
// works the same way.
std::vector<Record> Runner::ConsentGiven() const {
    std::lock_guard lock(mutex_);
    return consentGiven_;
}

GameTally Runner::Tally() const {
    std::lock_guard lock(mutex_);
    return tally_;
}

std::int64_t Runner::NowMillis() const {
    return StoreSimulator::VirtualMillis(stack_.Host().Clock().UtcNowTicks());
}

std::uint64_t Runner::Frames() const {
    return stack_.Runtime().FrameCount();
}

bool Runner::Stopped() const {
    return stack_.Host().HasQuit();
}

void Runner::Frame() {
    // The due time is measured from the start, not from the previous frame, so delays do not add
    // up. At virtual 500 ms with 480 ms of wall time gone it sleeps 20 ms; when behind it does not
    // sleep, and later frames catch up.
    if (options_.realTime) {
        const auto due = wallStart_ + NowMillis();
        const auto wait = due - WallMillis();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    if (background_) {
        // A paused app draws no frames and runs no game code; the store's threads go on.
        stack_.Host().Clock().AdvanceSeconds(kFrameSeconds);
        // The clock moves first, because NowMillis reads it and the store must be brought to the
        // new time.
        StoreSimulator::AdvanceTo(NowMillis());
        return;
    }
    if (game_)
        game_->Step();
    else
        stack_.Step(kFrameSeconds);
    WatchScreens();
}

void Runner::CallActivity(bool pause) {
    // The desktop device drives the stand-in activity's lifecycle as the system does.
    JClassRef("com.storelayer.desktop.AndroidDevice")
        .CallStatic(pause ? "pauseActivity" : "resumeActivity");
    // The lifecycle callback runs on the UI thread, as the system calls it there.
    stack_.AwaitUiIdle();
}

// Launches the game if needed and lets the UI thread finish before the pause. The flag is set
// last, so a lifecycle call that throws leaves the app counted as in the foreground.
void Runner::Background() {
    if (background_) throw GameDriver::DriverError("the app is already in the background");
    Game();
    stack_.AwaitUiIdle();
    Note("player: leaves the app (the activity pauses)");
    CallActivity(true);
    background_ = true;
}

void Runner::Foreground() {
    if (!background_) throw GameDriver::DriverError("the app is not in the background");
    Note("player: comes back to the app (the activity resumes)");
    CallActivity(false);
    // Cleared before Frame, which would otherwise take the paused branch and run no game code.
    background_ = false;
    // The first frame back runs what the store handed the game while it was away.
    Frame();
}

// Keeps the name of the ad found first for the messages, then alternates one frame with draining
// the UI thread, so that a close delivered there is seen by the next check.
void Runner::AwaitUncovered() {
    auto ad = CoveringAd();
    if (!ad) return;
    const auto from = NowMillis();
    while (CoveringAd()) {
        if (StoreSimulator::PendingCount() == 0)
            throw GameDriver::DriverError(*ad +
                                          " covers the screen and nothing is left to close it; "
                                          "the tap cannot reach the game");
        // A target 1 ms ahead costs exactly one frame, as a frame is longer than that. The ceiling
        // applies here too and ends the wait with a DriverError.
        AdvanceWithin(static_cast<double>(NowMillis() + 1));
        stack_.AwaitUiIdle();
    }
    Note("player: waits " + Seconds(NowMillis() - from) + " for " + *ad + " to close");
    OrderBoundary();
}

// Folds the deliveries that arrived since the last call into covering_, which lasts between calls.
// With several ads up, the first by listener name is returned: an interstitial before a rewarded
// video before a splash ad.
std::optional<std::string> Runner::CoveringAd() {
    // Full-screen ads only: a banner or a native template leaves the game's buttons reachable.
    static const std::pair<const char*, const char*> kFullScreen[] = {
        {"UnifiedVivoSplashAdListener", "a splash ad"},
        {"UnifiedVivoInterstitialAdListener", "an interstitial"},
        {"UnifiedVivoRewardVideoAdListener", "a rewarded video"}};
    for (const auto& event : StoreSimulator::DeliveriesFrom(deliveriesSeen_)) {
        // Counts each delivery, also those of other listeners, so the next call resumes right
        // after it.
        ++deliveriesSeen_;
        const auto listener = ShortName(event.className);
        for (const auto& [type, ad] : kFullScreen) {
            if (listener != type) continue;
            const auto& method = event.method;
            // Showing adds an entry and each of the four endings removes it. A failure before the
            // ad was shown erases nothing, which is harmless.
            if (method == "onAdShow")
                covering_[type] = ad;
            else if (method == "onAdClose" || method == "onAdSkip" || method == "onAdTimeOver" ||
                     method == "onAdFailed")
                covering_.erase(type);
        }
    }
    if (covering_.empty()) return std::nullopt;
    return covering_.begin()->second;
}

void Runner::WatchScreens() {
    if (!game_) return;
    // Every frame: only the cheap tests until something changed.
    const int top = game_->TopScreen();
    const auto& runtimeScreen = stack_.Runtime().ScreenName();
    if (top == shownTop_ && runtimeScreen == shownName_) return;
    shownName_ = runtimeScreen;
    const int screen = game_->CurrentScreen();
    // The runtime's name can change while both ids stay the same. shownName_ is already updated,
    // so the next frame stops at the cheap test again.
    if (screen == shownScreen_ && top == shownTop_) return;
    auto name = [](int id) {
        const auto* info = FindGameScreen(id);
        return info != nullptr ? std::string(info->name) : "screen " + std::to_string(id);
    };
    if (screen != shownScreen_ && screen >= 0) Note("game: screen " + name(screen));
    // A top that differs from the screen is a popup. With screen 3 showing, top going from 3 to 7
    // notes popup 7 over 3, and going back to 3 notes that 7 closed. A popup that goes away
    // together with its screen leaves only the screen line.
    if (top != shownTop_) {
        if (top != screen && top >= 0)
            Note("game: popup " + name(top) + " over " + name(screen));
        else if (shownTop_ != shownScreen_ && screen == shownScreen_)
            Note("game: popup " + name(shownTop_) + " closed");
    }
    // Updated last, since the notes above compare against the previous values.
    shownScreen_ = screen;
    shownTop_ = top;
}

// Whole frames only, so the clock may pass the target: from 0, a target of 20 ms takes two frames
// and ends near 33. A target already reached runs none.
void Runner::AdvanceTo(std::int64_t millis) {
    if (!launched_) Launch();
    while (NowMillis() < millis && !Stopped()) Frame();
}

std::string Runner::CeilingText() const {
    return "the run reaches the ceiling of " +
           DurationText(static_cast<double>(options_.maxMillis)) +
           " of virtual time here and stops; --max-time raises it";
}

// The target is checked before any frame runs, so a wait past the ceiling plays no part of itself.
// Execute calls this outside its try blocks, so the error is not turned into a failed step there.
void Runner::AdvanceWithin(const SourcePos& where, double millis) {
    if (millis > static_cast<double>(options_.maxMillis)) throw ScenarioError(where, CeilingText());
    AdvanceTo(static_cast<std::int64_t>(millis));
}

// Throws a DriverError because commands call it: Execute catches that and records a failed step,
// and the scenario goes on.
void Runner::AdvanceWithin(double millis) {
    if (millis > static_cast<double>(options_.maxMillis))
        throw GameDriver::DriverError(CeilingText());
    AdvanceTo(static_cast<std::int64_t>(millis));
}

void Runner::AdvanceBy(std::int64_t millis) {
    AdvanceTo(NowMillis() + millis);
}

// A fixed quantity takes nothing from the generator, so it does not shift later random choices.
// For 200 to 400, a unit draw of 0.25 gives 250.
double Runner::Draw(const Quantity& quantity) {
    if (!quantity.Ranged()) return quantity.lo;
    return quantity.lo + (quantity.hi - quantity.lo) * random_.Unit();
}

// Both ends are rounded before the draw: 1.6 to 3.4 draws between 2 and 3.
std::int64_t Runner::DrawInt(const Quantity& quantity) {
    const auto lo = static_cast<std::int64_t>(std::llround(quantity.lo));
    const auto hi = static_cast<std::int64_t>(std::llround(quantity.hi));
    return quantity.Ranged() ? random_.Between(lo, hi) : lo;
}

void Runner::Note(const std::string& text) {
    Record record;
    record.kind = Record::Kind::Step;
    record.order = NextOrder();
    record.millis = NowMillis();
    record.thread = CurrentThreadName();
    record.text = text;
    Own(std::move(record));
}

void Runner::Decision(const std::string& text) {
    Record record;
    record.kind = Record::Kind::Decision;
    record.order = NextOrder();
    record.millis = NowMillis();
    record.thread = CurrentThreadName();
    record.text = text;
    Own(std::move(record));
}

// Kept twice: with its position for the run's results, and without it as a timeline line.
void Runner::Warn(const SourcePos& where, const std::string& message) {
    warnings_.push_back(where.Text() + ": " + message);
    Note("warning: " + message);
}

// Arriving exactly on time is no warning. With a target of 5000 and the clock at 5200 it warns,
// and the advance that follows then has nothing to run.
void Runner::WarnIfPast(const Statement& statement, double millis) {
    const auto now = NowMillis();
    if (static_cast<double>(now) <= millis) return;
    Warn(statement.pos, "'" + std::string(statement.kind == Statement::Kind::At ? "at" : "until") +
                            " " + DurationText(millis) + "' came at " + Seconds(now) +
                            ", after its time: the steps before it took longer");
}

// Only records the failure; it throws nothing, so the scenario continues.
void Runner::Fail(const SourcePos& where, const std::string& message, bool step) {
    failures_.push_back({NowMillis(), where.Text(), message, step});
    Note((step ? "step failed: " : "expectation failed: ") + message);
}

// Keeps the list free of empty texts and duplicates.
void Runner::AddSecret(const std::string& secret) {
    if (secret.empty()) return;
    for (const auto& known : secrets_)
        if (known == secret) return;
    secrets_.push_back(secret);
}

void Runner::Launch() {
    if (launched_) return;
    // Set before anything else, so a nested call returns at once.
    launched_ = true;
    auto& prefs = stack_.Host().Preferences();
    // The consent goes in first, so an entry for the same key in prefs replaces it. The value is
    // then read back, and the launch line tells what is really stored.
    if (setup_.consent) prefs.SetInt("IsAgreePrivacy", *setup_.consent);
    for (const auto& [key, value] : setup_.prefs) prefs.SetInt(key, value);
    const int consent = prefs.GetInt("IsAgreePrivacy", 0);
    Note(std::string("launch: ") + (consent >= 1 ? "returning player" : "first launch") +
         (setup_.login ? ", login mode" : ""));
    // A consent stored before the launch causes no write that the watcher below could see, so it
    // is recorded here.
    if (consent >= 1) {
        Record record;
        record.kind = Record::Kind::Consent;
        record.order = NextOrder();
        record.millis = NowMillis();
        record.thread = CurrentThreadName();
        record.text = "consent found stored: IsAgreePrivacy=" + std::to_string(consent);
        Own(std::move(record));
    }
    // From here on a consent stored is the gate's (the setup's own writes are above).
    preferenceWatcher_ = stack_.Host().PreferenceWrites().Watch(
        [this](const PreferenceWrite& write) { OnPreference(write); });
    game_ = std::make_unique<GameDriver>(stack_.Host(), GameOptions{}, kFrameSeconds);
    auto& game = game_->Game();
    {
        // The listener hears only of changes, so the opening balance is read before subscribing.
        std::lock_guard lock(mutex_);
        tally_.diamonds = game.Profile().Diamonds();
    }
    balanceListener_ =
        game.Profile().Subscribe([this](const BalanceChange& change) { OnBalance(change); });
    // The first screen's components exist now; their start-up steps run in the next frame,
    // where the consent gate may start the SDKs, so the login mode is set before it.
    game.OnDecision([this](const std::string& what) { Decision("game: " + what); });
    game.Launch();
    if (setup_.login) VivoSDKManager::Instance().loginAndRealName = true;
    Frame();
}

GameDriver& Runner::Game() {
    if (!launched_) Launch();
    return *game_;
}

// The component is kept in permissions_, so later calls reach the same handler and its state.
OPermissionHandler& Runner::Permissions() {
    if (!permissions_) {
        Node& node = stack_.Runtime().CreateNode("GamePermissions");
        node.KeepAcrossScreens();
        permissions_ =
            stack_.Runtime().AddComponent<OPermissionHandler>(node, "OPermissionHandler");
    }
    return *permissions_;
}

const RewardAction& Runner::ShopReward() {
    return Game().Game().Reward();
}

// A scenario whose statements never needed the game still launches it before settling, unless the
// app has quit.
void Runner::Run(const Scenario& scenario) {
    for (const auto& secret : scenario.secrets) AddSecret(secret);
    RunBlock(scenario.statements);
    if (!launched_ && !Stopped()) Launch();
    Settle();
}

// Uses the advance without a ceiling check, so a scenario that ends right at maxMillis still gets
// its second.
void Runner::Settle() {
    if (!Stopped()) AdvanceBy(1000);
}

// Does not stop at a quit itself: Execute still has to count the skipped statements and run the
// remaining checks.
void Runner::RunBlock(const Block& block) {
    for (const auto& statement : block) Execute(statement);
}

void Runner::Execute(const Statement& statement) {
    if (Stopped()) {
        // Checks still look at the finished run; nothing else happens after the app quit.
        const bool check = statement.kind == Statement::Kind::Command &&
                           statement.command.category == BoundCommand::Category::Expect;
        // A skipped block counts as one statement, and its body is not entered, so checks nested
        // in it do not run either.
        if (!check) {
            ++skipped_;
            return;
        }
        try {
            statement.command.run(*this);
        } catch (const std::exception& e) {
            Fail(statement.pos, "'" + statement.source + "' could not be done: " + e.what(), true);
        }
        return;
    }
    switch (statement.kind) {
        case Statement::Kind::Wait:
            AdvanceWithin(statement.pos,
                          static_cast<double>(NowMillis()) + std::round(Draw(statement.amount)));
            return;
        case Statement::Kind::At: {
            // Drawn once, so the warning and the advance use the same target.
            const double target = std::round(Draw(statement.amount));
            WarnIfPast(statement, target);
            AdvanceWithin(statement.pos, target);
            return;
        }
        case Statement::Kind::Until:
        case Statement::Kind::For: {
            if (!launched_) Launch();
            const bool until = statement.kind == Statement::Kind::Until;
            const double drawn = std::round(Draw(statement.amount));
            // Fixed on entry. At 2000 ms, a `for` of 3000 ends at 5000, while an `until` of 3000
            // ends at 3000. A pass that has begun is not cut short, so the body may run past the
            // end.
            const double end = until ? drawn : static_cast<double>(NowMillis()) + drawn;
            if (until) WarnIfPast(statement, end);
            while (static_cast<double>(NowMillis()) < end && !Stopped()) {
                // Without this check, a body that takes no time would repeat forever at the same
                // millisecond.
                const auto before = NowMillis();
                RunBlock(statement.body);
                // A pass that drew no wait cannot bring the end nearer.
                if (NowMillis() == before) AdvanceWithin(statement.pos, end);
            }
            return;
        }
        case Statement::Kind::Repeat: {
            const auto count = DrawInt(statement.amount);
            for (std::int64_t i = 0; i < count && !Stopped(); ++i) RunBlock(statement.body);
            return;
        }
        case Statement::Kind::Chance: {
            // For 25 percent, a draw of 0.20 gives 20 and runs the body; 0.30 gives 30 and runs
            // the other block. One number is drawn either way.
            const bool hit = random_.Unit() * 100 < statement.amount.lo;
            RunBlock(hit ? statement.body : statement.orElse);
            return;
        }
        case Statement::Kind::Command: {
            // Commands of other categories do not launch the game, so they can still change the
            // setup that Launch reads.
            const auto category = statement.command.category;
            const bool needsGame = category == BoundCommand::Category::Player ||
                                   category == BoundCommand::Category::Manager ||
                                   category == BoundCommand::Category::Expect;
            if (needsGame && !launched_) Launch();
            // What earlier frames posted to the UI thread is done and ordered before this step.
            stack_.AwaitUiIdle();
            OrderBoundary();
            try {
                statement.command.run(*this);
            } catch (const std::exception& e) {
                Fail(statement.pos, "'" + statement.source + "' could not be done: " + e.what(),
                     true);
            }
            // The game's own actions run frames of their own.
            WatchScreens();
            return;
        }
    }
}

std::vector<Record> Runner::Records() {
    // Lets work still on the UI thread add its records before the lists are copied.
    stack_.AwaitUiIdle();
    std::vector<Record> own;
    {
        std::lock_guard lock(mutex_);
        own = own_;
        // The consent the gate stored, as a decision of the timeline (the invariants read the
        // writes themselves).
        for (auto given : consentGiven_) {
            given.kind = Record::Kind::Decision;
            // Cuts the text OnPreference wrote after its first ": ", so "consent given: key=1"
            // leaves "key=1". Changing that wording must keep the separator. Only the copy is
            // altered.
            given.text = "consent: the player agreed; the gate stored " +
                         given.text.substr(given.text.find(": ") + 2);
            own.push_back(std::move(given));
        }
    }
    return CollectRecords(stack_, std::move(own), secrets_);
}

}  // namespace store::desktop::sim

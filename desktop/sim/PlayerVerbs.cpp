// `player ...`: what the player does on the phone, and `manager ...`: the game's calls into the
// layer at its moments, made directly.

#include <cmath>
#include <tuple>

#include "desktop/game/GameScreens.h"
#include "desktop/game/PacedRequest.h"
#include "desktop/runtime/ScriptedPermissions.h"
#include "desktop/sim/Runner.h"
#include "desktop/sim/VerbBinders.h"
#include "desktop/storesim/StoreSimulator.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop::sim {

// The three help texts are written by hand, apart from the binders below, so a new verb or option
// has to be added in both places.
const char* const kPlayerHelp =
    "player:   player allow | not-allow | policy | consent-link N     (the consent screen)\n"
    "          player nav menu|songs|online|console | song [best] [unlocked=N] | close-unlock\n"
    "          player menu (result screen: back to menu) | shop | close-shop | watch-video\n"
    "          player privacy | close-message | back (the back key) | console BUTTON\n"
    "          player tap NODE [x=N y=N]\n"
    "          player ad close|click KIND   (the ad on screen now, as the player taps it)\n"
    "          player background [for D] | foreground   (the activity paused / resumed)\n"
    "          player exit confirm|cancel [after=D]     (the store's exit dialog)\n"
    "          player permission NAME|all grant|refuse [after=D]\n";

const char* const kGameHelp =
    "game:     game permissions    (the game asks for its Android permissions)\n"
    "          game grant-reward   (a faulty game: runs its reward action with no ad verified)\n";

const char* const kManagerHelp =
    "manager:  manager InitSDK|ShowSplash|ShowBanner|ShowInterstitialAdA|ShowInterstitial|\n"
    "          ShowInterstitialVideoAD|ShowNativeAD_A|ShowRewardVideo|ShowTxt|TxtHide|Privacy|\n"
    "          RealNameInfo|JumpGameCenter|ExitGame   (ShowRewardVideo grants 100 diamonds)\n";

namespace {

using Category = BoundCommand::Category;

// A step on the game's screen. A paused app has no screen: the step is impossible. A full-screen
// ad on top takes the taps: the player waits for it to close, as on a phone, and the step is
// impossible when nothing is left that would close it.
BoundCommand Player(std::function<void(Runner&)> run) {
    // The checks sit inside the returned step because the app's state is known only when the step
    // runs, not when the command is parsed.
    return {Category::Player, [run = std::move(run)](Runner& runner) {
                if (runner.InBackground())
                    throw GameDriver::DriverError(
                        "the app is in the background; 'player foreground' brings it back");
                // Waiting comes before run, so the step's own note and draws are made after the ad
                // has gone.
                runner.AwaitUncovered();
                run(runner);
            }};
}

// Does not use Player(), which refuses to run in the background and would therefore block the very
// step that brings the app back. The word "for" is looked for only after background; after
// foreground it is left unread for reader.Finish().
BoundCommand BindLifecycle(const std::string& verb, ArgReader& reader) {
    std::optional<Quantity> away;
    if (verb == "background" && reader.Maybe({"for"}))
        away = reader.Duration("how long the app stays in the background (like 30s)");
    reader.Finish();
    if (verb == "foreground")
        return {Category::Player, [](Runner& runner) { runner.Foreground(); }};
    return {Category::Player, [away](Runner& runner) {
                runner.Background();
                // With no duration the app stays in the background until a later step resumes it.
                if (!away) return;
                // The target is an absolute time in milliseconds: paused at 10000 with 30000
                // drawn, the clock runs to 40000. Rounding keeps a fraction of a millisecond out
                // of it.
                runner.AdvanceWithin(static_cast<double>(runner.NowMillis()) +
                                     std::round(runner.Draw(*away)));
                runner.Foreground();
            }};
}

// The node and the position are parsed now, but the coordinates stay quantities and are drawn when
// the step runs.
BoundCommand BindTap(ArgReader& reader) {
    const auto node = reader.Text("the node to tap (a path like \"SDK/Canvas/Loading\")");
    const auto x = reader.NamedCount("x");
    const auto y = reader.NamedCount("y");
    reader.Finish();
    // Both or neither: the step below tests only x before it reads x and y.
    if (x.has_value() != y.has_value())
        reader.FailAt(reader.More() ? reader.Peek().pos : SourcePos{},
                      "a tap position needs both x= and y=");
    return Player([=](Runner& runner) {
        runner.Note("player: taps " + node);
        // Braces evaluate from left to right, so x is drawn before y and the order of draws stays
        // fixed.
        if (x)
            runner.Stack().Host().Tap(node, Vec2{static_cast<float>(runner.DrawInt(*x)),
                                                 static_cast<float>(runner.DrawInt(*y))});
        else
            runner.Stack().Runtime().Tap(node);
    });
}

// `player ad close|click KIND`: the player taps the ad on screen now (its close button, or the
// ad). It acts on the ad, so it never waits for one to close.
BoundCommand BindAdAction(ArgReader& reader) {
    // The action is read first because it decides which kinds are offered: banner and
    // nativeTemplate can be clicked, but only the four full-screen kinds can be closed.
    const auto action =
        reader.Choice("what the player does to the ad on screen", {"close", "click"});
    const auto kind =
        action == "close"
            ? reader.Choice("a full-screen ad kind",
                            {"splash", "interstitial", "interstitialVideo", "rewardVideo"})
            : reader.Choice("an ad kind", {"splash", "banner", "interstitial", "interstitialVideo",
                                           "rewardVideo", "nativeTemplate"});
    reader.Finish();
    // Player() would wait until the ad had gone, so only its background check is repeated here.
    return {Category::Player, [=](Runner& runner) {
                if (runner.InBackground())
                    throw GameDriver::DriverError(
                        "the app is in the background; 'player foreground' brings it back");
                runner.Note("player: " + std::string(action == "close" ? "closes" : "clicks") +
                            " the " + kind + " ad on screen");
                // The Java method takes the kind first and the action second, the reverse of the
                // command's order. Its result says whether an ad was acted on; false becomes an
                // error, so a step that comes too early or too late fails instead of passing
                // unnoticed. The note above is on the timeline in either case.
                const bool acted = JClassRef("com.storelayer.storesim.SimulatedAd")
                                       .CallStatic<bool>("actOnShown", {kind, action});
                if (!acted) throw GameDriver::DriverError("no " + kind + " ad is on screen");
            }};
}

// Only scripts the answer to a dialog: the step neither opens one nor waits for one, so it belongs
// before the request it is meant for.
BoundCommand BindPermission(ArgReader& reader) {
    const auto permission =
        reader.Text("an Android permission (like android.permission.CAMERA) or all");
    const auto answer = reader.Choice("the dialog's answer", {"grant", "refuse"});
    const auto after = reader.NamedDuration("after");
    reader.Finish();
    // The dialogs are the phone's: answering them needs no game.
    return {Category::Store, [=](Runner& runner) {
                // A drawn duration is in milliseconds, while the permission script takes seconds:
                // 1500 becomes 1.5. Without after= the delay is 0.
                const double seconds = after ? runner.Draw(*after) / 1000.0 : 0.0;
                const auto how = answer == "grant" ? ScriptedPermissions::Answer::Grant
                                                   : ScriptedPermissions::Answer::Refuse;
                auto& permissions = runner.Stack().Host().Permissions();
                // The word all selects the default answer and is not passed on as a permission's
                // name.
                if (permission == "all")
                    permissions.ScriptDefault(how, seconds);
                else
                    permissions.Script(permission, how, seconds);
                runner.Note("player: will " + answer + " " +
                            (permission == "all" ? std::string("every permission") : permission) +
                            " when asked");
            }};
}

// A Store command like the permission one: it does not go through Player(), so neither a paused
// app nor an ad on screen holds it up here.
BoundCommand BindExitAnswer(ArgReader& reader) {
    const auto answer = reader.Choice("the exit dialog's answer", {"confirm", "cancel"});
    const auto after = reader.NamedDuration("after");
    reader.Finish();
    return {Category::Store, [=](Runner& runner) {
                // Here the delay stays in milliseconds, rounded to a whole number; without after=
                // it is 1000, one second.
                const auto millis =
                    after ? static_cast<std::int64_t>(std::llround(runner.Draw(*after))) : 1000;
                if (answer == "confirm")
                    StoreSimulator::AnswerExitConfirm(millis);
                else
                    StoreSimulator::AnswerExitCancel(millis);
                runner.Note("player: will " + answer + " the exit dialog");
            }};
}

// A request the manager's pacing timer decides on; a refusal goes to the timeline.
void Paced(Runner& runner, void (VivoSDKManager::*request)(), const char* what, double above) {
    // RequestPaced hands back a text only for a refusal; with no text, nothing is added here. The
    // request is a member pointer so that one helper can serve both paced operations in
    // BindManager, each with its own limit.
    if (auto refusal = RequestPaced(VivoSDKManager::Instance(), request, what, above))
        runner.Decision("game: " + *refusal);
}

}  // namespace

// Parses one player command to its end and returns the step to run later. Verbs with arguments or
// rules of their own branch off first; the others share the table at the bottom. A new verb needs
// its word in this list and also a branch or a table row.
BoundCommand BindPlayer(ArgReader& reader) {
    const auto verb = reader.Choice(
        "what the player does",
        {"allow",         "not-allow",  "policy",  "consent-link", "nav",         "song",
         "close-unlock",  "menu",       "shop",    "close-shop",   "watch-video", "privacy",
         "close-message", "back",       "console", "tap",          "exit",        "permission",
         "background",    "foreground", "ad"});
    // These binders call reader.Finish() themselves, after reading their own arguments, so they
    // have to return before the shared Finish() further down.
    if (verb == "tap") return BindTap(reader);
    if (verb == "ad") return BindAdAction(reader);
    if (verb == "background" || verb == "foreground") return BindLifecycle(verb, reader);
    if (verb == "permission") return BindPermission(reader);
    if (verb == "exit") return BindExitAnswer(reader);
    if (verb == "nav") {
        // Pairs each word with its screen id. The words are repeated in the Choice below, and the
        // two lists must agree.
        static const std::vector<std::pair<std::string, int>> targets = {
            {"menu", GameScreens::MainMenu},
            {"songs", GameScreens::SongList},
            {"online", GameScreens::OnlineRoom},
            {"console", GameScreens::Console}};
        const auto target =
            reader.Choice("a navigation target", {"menu", "songs", "online", "console"});
        reader.Finish();
        // Choice lets through only the words listed, and each has a pair above, so id is always
        // set. A word added to the Choice alone would leave it at 0 with no error.
        int id = 0;
        for (const auto& [name, screen] : targets)
            if (name == target) id = screen;
        return Player([=](Runner& runner) {
            runner.Note("player: taps the navigation button to " + target);
            runner.Game().TapNavigation(id);
        });
    }
    if (verb == "song") {
        // The loop swallows repeats, so "song best best" means the same as "song best".
        bool best = false;
        while (auto word = reader.Maybe({"best"})) best = true;
        const auto unlocked = reader.NamedCount("unlocked");
        reader.Finish();
        return Player([=](Runner& runner) {
            // Leaving out unlocked= counts as 0, and the note mentions songs only above 0. With
            // best and unlocked=2 it reads "player: finishes a song with a new best, unlocking 2".
            const auto songs = unlocked ? static_cast<int>(runner.DrawInt(*unlocked)) : 0;
            runner.Note(std::string("player: finishes a song") + (best ? " with a new best" : "") +
                        (songs > 0 ? ", unlocking " + std::to_string(songs) : ""));
            runner.Game().FinishSong(best, songs);
        });
    }
    if (verb == "consent-link") {
        const auto index = reader.Count("the link's index (0 for the first)");
        reader.Finish();
        return Player([=](Runner& runner) {
            // Drawn once and kept, so that the note and the tap speak of the same link.
            const auto n = static_cast<int>(runner.DrawInt(index));
            runner.Note("player: taps link " + std::to_string(n) + " of the consent text");
            runner.Game().TapConsentLink(n);
        });
    }
    if (verb == "console") {
        const auto button = reader.Text("a console button's node name (like InitSDKButton)");
        reader.Finish();
        return Player([=](Runner& runner) {
            runner.Note("player: presses the console's " + button);
            auto& game = runner.Game();
            // The button is looked up by path when the step runs, such as Console/InitSDKButton. A
            // node that does not exist and one that is inactive give the same error, since the
            // player could press neither.
            Node* node = runner.Stack().Runtime().FindNode("Console/" + button);
            if (node == nullptr || !node->IsActive())
                throw GameDriver::DriverError("the console's " + button + " is not on screen");
            // The tap lands on the node's pivot, in screen coordinates; a node without a rect gets
            // a default Vec2 instead.
            runner.Stack().Runtime().Tap(
                *node, node->Rect() ? node->Rect()->PivotScreenPosition() : Vec2{});
            // The tap went straight to the runtime and not through a GameDriver method, so the
            // game is stepped explicitly after it.
            game.Step();
        });
    }
    // The verbs that are left take no arguments, so one Finish() serves them all.
    reader.Finish();
    using Action = void (*)(GameDriver&);
    // The lambdas capture nothing, which is what lets them convert to plain function pointers. An
    // action that needs a parsed value cannot be a row here and needs a branch above, as
    // consent-link has.
    static const std::vector<std::tuple<std::string, const char*, Action>> taps = {
        {"allow", "taps allow on the consent panel", [](GameDriver& g) { g.TapAllow(); }},
        {"not-allow", "taps not-allow on the consent panel",
         [](GameDriver& g) { g.TapNotAllow(); }},
        {"policy", "taps the privacy policy link", [](GameDriver& g) { g.TapPolicyLink(); }},
        {"close-unlock", "closes the unlock popup", [](GameDriver& g) { g.CloseUnlockPopup(); }},
        {"menu", "taps the result screen's button to the song list",
         [](GameDriver& g) { g.TapBackToMenu(); }},
        {"shop", "opens the shop", [](GameDriver& g) { g.OpenShop(); }},
        {"close-shop", "closes the shop", [](GameDriver& g) { g.CloseShop(); }},
        {"watch-video", "taps watch-a-video in the shop", [](GameDriver& g) { g.TapWatchVideo(); }},
        {"privacy", "taps the privacy button", [](GameDriver& g) { g.TapPrivacy(); }},
        {"close-message", "closes the message box", [](GameDriver& g) { g.CloseMessageBox(); }},
        {"back", "presses the back key", [](GameDriver& g) { g.PressBackKey(); }},
    };
    for (const auto& [name, text, action] : taps) {
        if (name != verb) continue;
        // Text and action are copied out of the row into the step. Making the text a std::string
        // is also what lets "player: " + text compile, as two C strings cannot be added.
        return Player([text = std::string(text), action = action](Runner& runner) {
            runner.Note("player: " + text);
            action(runner.Game());
        });
    }
    // Each verb offered at the top has a branch or a row, so none of them ends here; one added
    // only to that list would get this default command.
    return {};
}

// The table is the one source of operations: the names offered to the reader are taken from its
// rows, so a new row can be typed at once, while kManagerHelp has to be edited separately.
BoundCommand BindManager(ArgReader& reader) {
    using Call = void (*)(Runner&);
    static const std::vector<std::pair<std::string, Call>> calls = {
        {"InitSDK", [](Runner&) { VivoSDKManager::Instance().InitSDK(); }},
        {"ShowSplash", [](Runner&) { VivoSDKManager::Instance().ShowSplash(); }},
        {"ShowBanner", [](Runner&) { VivoSDKManager::Instance().ShowBanner(); }},
        {"ShowInterstitialAdA",
         [](Runner& runner) {
             // Only this row and the one for ShowInterstitialVideoAD go through Paced and can
             // leave a refusal on the timeline; the other rows call the manager directly.
             Paced(runner, &VivoSDKManager::ShowInterstitialAdA, "interstitial", 5.0);
         }},
        {"ShowInterstitial", [](Runner&) { VivoSDKManager::Instance().ShowInterstitial(); }},
        {"ShowInterstitialVideoAD",
         [](Runner& runner) {
             Paced(runner, &VivoSDKManager::ShowInterstitialVideoAD, "interstitial video", 7.0);
         }},
        {"ShowNativeAD_A", [](Runner&) { VivoSDKManager::Instance().ShowNativeAD_A(); }},
        {"ShowRewardVideo",
         [](Runner& runner) { VivoSDKManager::Instance().ShowRewardVideo(runner.ShopReward()); }},
        {"ShowTxt", [](Runner&) { VivoSDKManager::Instance().ShowTxt(); }},
        {"TxtHide", [](Runner&) { VivoSDKManager::Instance().TxtHide(); }},
        {"Privacy", [](Runner&) { VivoSDKManager::Instance().Privacy(); }},
        {"RealNameInfo", [](Runner&) { VivoSDKManager::Instance().RealNameInfo(); }},
        {"JumpGameCenter", [](Runner&) { VivoSDKManager::Instance().JumpGameCenter(); }},
        {"ExitGame", [](Runner&) { VivoSDKManager::Instance().ExitGame(); }},
    };
    std::vector<std::string> names;
    for (const auto& [name, call] : calls) names.push_back(name);
    const auto name = reader.Choice("a manager operation", names);
    reader.Finish();
    // Found while parsing, so the step only has to call it. The name was chosen from this same
    // table, so a match exists and the pointer is not null when the step runs.
    Call call = nullptr;
    for (const auto& [known, function] : calls)
        if (known == name) call = function;
    // These are the game's own calls and not taps, so no check is made here for a paused app or an
    // ad on top.
    return {Category::Manager, [name, call](Runner& runner) {
                runner.Note("game: VivoSDKManager." + name + "()");
                // A call that throws still completes the step: the error becomes a note and goes
                // no further. Only exceptions derived from std::exception are caught.
                try {
                    call(runner);
                } catch (const std::exception& e) {
                    // The game's own guard: a failing call is logged and the game goes on.
                    runner.Note("game: VivoSDKManager." + name + " failed: " + e.what());
                }
            }};
}

}  // namespace store::desktop::sim

namespace store::desktop::sim {

// Handles the two moments that are not operations of VivoSDKManager. Unlike BindManager, it has no
// try block, so an exception from either one leaves the step.
BoundCommand BindGame(ArgReader& reader) {
    const auto what = reader.Choice("a game moment", {"permissions", "grant-reward"});
    reader.Finish();
    if (what == "permissions") {
        return {BoundCommand::Category::Manager, [](Runner& runner) {
                    // The returned driver is not used: the call is made for its effect, before the
                    // request goes out.
                    runner.Game();
                    runner.Note("game: asks for its Android permissions");
                    // The callback holds runner by reference, so the runner must still exist when
                    // the report arrives.
                    runner.Permissions().RequestNecessaryPermissions(
                        Callback<bool, std::string>([&runner](bool granted, std::string missing) {
                            // The missing permissions may come on several lines, and the note is
                            // kept to one: "A\nB" becomes "A;B". When all are granted the text is
                            // not used.
                            std::string text = missing;
                            for (auto& c : text)
                                if (c == '\n') c = ';';
                            runner.PermissionReport(granted);
                            runner.Note(granted ? "game: permissions report: all granted"
                                                : "game: permissions report: missing " + text);
                        }));
                }};
    }
    return {BoundCommand::Category::Manager, [](Runner& runner) {
                runner.Note("game: runs its reward action itself, with no ad verified");
                // The first parentheses fetch the reward action and the second run it. BindManager
                // hands the same kind of action to ShowRewardVideo without running it.
                runner.ShopReward()();
            }};
}

}  // namespace store::desktop::sim

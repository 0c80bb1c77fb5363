// `player ...`: what the player does on the phone, and `manager ...`: the game's calls into the
// layer at its moments, made directly.

#include <cmath>

#include "desktop/runtime/ScriptedPermissions.h"
#include "desktop/sim/Runner.h"
#include "desktop/sim/VerbBinders.h"
#include "desktop/storesim/StoreSimulator.h"
#include "sdk/VivoSDKManager.h"

namespace store::desktop::sim {

const char* const kPlayerHelp =
    "player:   player back | player tap NODE [x=N y=N]\n"
    "          player exit confirm|cancel [after=D]     (the store's exit dialog)\n"
    "          player permission NAME grant|refuse [after=D]\n";

const char* const kGameHelp =
    "game:     game grant-reward   (a faulty game: runs its reward action with no ad verified)\n";

const char* const kManagerHelp =
    "manager:  manager InitSDK|ShowSplash|ShowBanner|ShowInterstitialAdA|ShowInterstitial|\n"
    "          ShowInterstitialVideoAD|ShowNativeAD_A|ShowRewardVideo|ShowTxt|TxtHide|Privacy|\n"
    "          RealNameInfo|JumpGameCenter|ExitGame   (ShowRewardVideo grants 100 diamonds)\n";

namespace {

using Category = BoundCommand::Category;

BoundCommand Player(std::function<void(Runner&)> run) {
    return {Category::Player, std::move(run)};
}

BoundCommand BindTap(ArgReader& reader) {
    const auto node = reader.Text("the node to tap (a path like \"SDK/Canvas/Loading\")");
    const auto x = reader.NamedCount("x");
    const auto y = reader.NamedCount("y");
    reader.Finish();
    if (x.has_value() != y.has_value())
        reader.FailAt(reader.More() ? reader.Peek().pos : SourcePos{},
                      "a tap position needs both x= and y=");
    return Player([=](Runner& runner) {
        runner.Note("player: taps " + node);
        if (x)
            runner.Stack().Host().Tap(node, Vec2{static_cast<float>(runner.DrawInt(*x)),
                                                 static_cast<float>(runner.DrawInt(*y))});
        else
            runner.Stack().Runtime().Tap(node);
    });
}

BoundCommand BindPermission(ArgReader& reader) {
    const auto permission = reader.Text("an Android permission (like android.permission.CAMERA)");
    const auto answer = reader.Choice("the dialog's answer", {"grant", "refuse"});
    const auto after = reader.NamedDuration("after");
    reader.Finish();
    return Player([=](Runner& runner) {
        const double seconds = after ? runner.Draw(*after) / 1000.0 : 0.0;
        runner.Stack().Host().Permissions().Script(permission,
                                                   answer == "grant"
                                                       ? ScriptedPermissions::Answer::Grant
                                                       : ScriptedPermissions::Answer::Refuse,
                                                   seconds);
        runner.Note("player: will " + answer + " " + permission + " when asked");
    });
}

BoundCommand BindExitAnswer(ArgReader& reader) {
    const auto answer = reader.Choice("the exit dialog's answer", {"confirm", "cancel"});
    const auto after = reader.NamedDuration("after");
    reader.Finish();
    return {Category::Store, [=](Runner& runner) {
                const auto millis =
                    after ? static_cast<std::int64_t>(std::llround(runner.Draw(*after))) : 1000;
                if (answer == "confirm")
                    StoreSimulator::AnswerExitConfirm(millis);
                else
                    StoreSimulator::AnswerExitCancel(millis);
                runner.Note("player: will " + answer + " the exit dialog");
            }};
}

}  // namespace

BoundCommand BindPlayer(ArgReader& reader) {
    const auto verb =
        reader.Choice("what the player does", {"back", "tap", "exit", "permission"});
    if (verb == "tap") return BindTap(reader);
    if (verb == "permission") return BindPermission(reader);
    if (verb == "exit") return BindExitAnswer(reader);
    reader.Finish();
    return Player([](Runner& runner) {
        runner.Note("player: presses the back key");
        runner.Stack().Host().PressBackKey();
    });
}

BoundCommand BindManager(ArgReader& reader) {
    using Call = void (*)(Runner&);
    static const std::vector<std::pair<std::string, Call>> calls = {
        {"InitSDK", [](Runner&) { VivoSDKManager::Instance().InitSDK(); }},
        {"ShowSplash", [](Runner&) { VivoSDKManager::Instance().ShowSplash(); }},
        {"ShowBanner", [](Runner&) { VivoSDKManager::Instance().ShowBanner(); }},
        {"ShowInterstitialAdA", [](Runner&) { VivoSDKManager::Instance().ShowInterstitialAdA(); }},
        {"ShowInterstitial", [](Runner&) { VivoSDKManager::Instance().ShowInterstitial(); }},
        {"ShowInterstitialVideoAD",
         [](Runner&) { VivoSDKManager::Instance().ShowInterstitialVideoAD(); }},
        {"ShowNativeAD_A", [](Runner&) { VivoSDKManager::Instance().ShowNativeAD_A(); }},
        {"ShowRewardVideo",
         [](Runner& runner) { VivoSDKManager::Instance().ShowRewardVideo(runner.RewardAction()); }},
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
    Call call = nullptr;
    for (const auto& [known, function] : calls)
        if (known == name) call = function;
    return {Category::Manager, [name, call](Runner& runner) {
                runner.Note("game: VivoSDKManager." + name + "()");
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

BoundCommand BindGame(ArgReader& reader) {
    reader.Choice("a game fault", {"grant-reward"});
    reader.Finish();
    return {BoundCommand::Category::Manager, [](Runner& runner) {
                runner.Note("game: runs its reward action itself, with no ad verified");
                runner.RewardAction()();
            }};
}

}  // namespace store::desktop::sim

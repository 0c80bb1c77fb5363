#include "desktop/sim/Interactive.h"

// clang-format off
#include <cstdio>
#include <editline/readline.h>
// clang-format on
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "desktop/game/GameScreens.h"
#include "desktop/sim/HtmlReport.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/OutputFile.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/TextReport.h"
#include "desktop/sim/Verbs.h"
#include "storelayer/ads/ADBridge.h"
#include "storelayer/ads/BannerAD.h"
#include "storelayer/ads/InterstitialAD.h"
#include "storelayer/ads/InterstitialVideoAD.h"
#include "storelayer/ads/NativeTemplateAD.h"
#include "storelayer/ads/RewardVideoAD.h"
#include "storelayer/ads/SplashAD.h"
#include "storelayer/sdk/VivoSDKManager.h"

namespace store::desktop::sim {
namespace {

// One line from the player: libedit on a terminal, plain reads otherwise (a pipe, a test).
class LineSource {
  public:
    LineSource() : terminal_(isatty(STDIN_FILENO) == 1) {
        if (terminal_) {
            using_history();
            stifle_history(500);
        }
    }

    std::optional<std::string> Next(const std::string& prompt) {
        if (terminal_) {
            char* line = readline(prompt.c_str());
            if (line == nullptr) return std::nullopt;
            std::string text(line);
            std::free(line);
            if (!text.empty()) add_history(text.c_str());
            return text;
        }
        std::cout << prompt << std::flush;
        std::string text;
        if (!std::getline(std::cin, text)) return std::nullopt;
        return text;
    }

    // Nothing echoes a line that does not come from a terminal, so the transcript shows it,
    // with the secrets it names hidden like every other output.
    void Echo(const std::string& line, const std::vector<std::string>& secrets) const {
        if (!terminal_) std::cout << Printable(Masked(line, secrets)) << "\n";
    }

  private:
    bool terminal_;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

template <class Unit>
std::string UnitState(const char* name, const std::shared_ptr<Unit>& unit) {
    if (!unit) return std::string("  ") + name + ": not created\n";
    return std::string("  ") + name + ": " +
           (unit->IsCanLoadAD() ? "can load" : "inside its fetch window") + "\n";
}

void PrintStatus(Runner& runner, std::ostream& out) {
    out << "time: " << Seconds(runner.NowMillis()) << " (" << runner.Frames() << " frames)";
    out << (runner.Stopped() ? ", the app has quit" : "") << "\n";
    if (runner.Launched()) {
        auto& game = runner.Game();
        const auto* top = FindGameScreen(game.TopScreen());
        out << "screen: " << runner.Stack().Runtime().ScreenName() << " (game screen "
            << game.CurrentScreen() << (top != nullptr ? ", on top: " + std::string(top->name) : "")
            << ")\n";
    } else {
        out << "screen: (not launched)\n";
    }
    const auto tally = runner.Tally();
    out << "diamonds: " << tally.diamonds << " (" << tally.rewards << " rewards)\n";
    auto* manager = VivoSDKManager::TryInstance();
    if (manager == nullptr) {
        out << "manager: none yet\n";
        return;
    }
    out << "pacing: intervalTime " << manager->intervalTime << " s (interstitial after 5 s, "
        << "video after 7 s), bannerTime " << manager->bannerTime << " s\n";
    out << "units:\n";
    out << UnitState("splash", manager->AD_SplashAD) << UnitState("banner", manager->AD_BannerAD)
        << UnitState("interstitial", manager->AD_InterstitialAD)
        << UnitState("interstitialVideo", manager->AD_InterstitialVideoAD)
        << UnitState("rewardVideo", manager->AD_RewardVideoAD)
        << UnitState("nativeTemplate", manager->AD_NativeTemplateAD);
}

const char* const kPromptHelp =
    "prompt:   status | run DURATION | help | quit   (and any scenario line below)\n";

}  // namespace

int RunInteractive(const CliOptions& options, const std::vector<Scenario>& scenarios) {
    TextStyle style;
    style.colour = ColourWanted();
    DesktopStack stack;
    RunOptions runOptions;
    runOptions.seed = options.seed;
    runOptions.realTime = options.realTime;
    runOptions.maxMillis = options.maxMillis;
    Runner runner(stack, runOptions);
    for (const auto& scenario : scenarios) {
        for (const auto& secret : scenario.secrets) runner.AddSecret(secret);
        runner.RunBlock(scenario.statements);
    }

    // Prints what happened since the last print, as timeline lines.
    std::size_t shown = 0;
    auto showNew = [&] {
        const auto records = runner.Records();
        for (std::size_t i = shown; i < records.size(); ++i)
            PrintRecord(records[i], std::cout, style);
        shown = records.size();
    };
    showNew();
    std::cout << "store-sim interactive: scenario lines run now; status, run 10s, help, quit\n";

    LineSource lines;
    while (true) {
        const auto read = lines.Next("sim " + Seconds(runner.NowMillis()) + "> ");
        if (!read) break;
        const std::string line = Trim(*read);
        std::string statement = line;
        if (line.rfind("run ", 0) == 0) statement = "wait " + line.substr(4);
        // Parsed before it is echoed, so that a token the line names is hidden in the echo.
        std::optional<Block> parsed;
        std::optional<ScenarioError> bad;
        if (!line.empty() && line != "quit" && line != "exit" && line != "help" &&
            line != "status") {
            std::vector<std::string> secrets;
            try {
                parsed = ParseInteractiveLine(statement, runner.Launched(), &secrets);
            } catch (const ScenarioError& e) {
                bad = e;
            }
            for (const auto& secret : secrets) runner.AddSecret(secret);
        }
        lines.Echo(*read, runner.Secrets());
        if (line.empty()) continue;
        if (line == "quit" || line == "exit") break;
        if (line == "help") {
            std::cout << kPromptHelp << CommandHelp();
            continue;
        }
        if (line == "status") {
            PrintStatus(runner, std::cout);
            continue;
        }
        auto error = [&](const std::string& message) {
            std::cout << "error: " << Printable(Masked(message, runner.Secrets())) << "\n";
        };
        try {
            if (bad) throw *bad;
            for (const auto& one : *parsed) runner.Execute(one);
            showNew();
            if (runner.Stopped()) std::cout << "the app has quit\n";
        } catch (const ScenarioError& e) {
            error(e.Message() + " (column " + std::to_string(e.Pos().column) + ")");
        } catch (const std::exception& e) {
            error(e.what());
        }
    }
    std::cout << "\n";
    const auto result = Finish(runner, "interactive", options.seed);
    style.timeline = false;
    PrintRun(result, std::cout, style);
    std::cout.flush();
    bool written = true;
    auto write = [&written](const std::optional<std::string>& file, const std::string& content) {
        if (!file) return;
        if (const auto failure = WriteWhole(*file, content)) {
            std::cerr << "store-sim: " << *failure << "\n";
            written = false;
        }
    };
    write(options.jsonFile, JsonText(DocumentJson({result}), 1) + "\n");
    write(options.htmlFile, HtmlPage({result}));
    if (!OutputWritten(std::cout) || !written) return 2;
    return result.Ok() ? 0 : 1;
}

}  // namespace store::desktop::sim

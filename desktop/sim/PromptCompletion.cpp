#include "desktop/sim/PromptCompletion.h"

// clang-format off
#include <cstdio>
#include <editline/readline.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/game/GameScreens.h"
#include "desktop/game/SampleGame.h"
#include "desktop/sim/CompletionProbe.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/Verbs.h"

namespace store::desktop::sim {
namespace {

// Where a word ends for completion: between words, and after a brace, a ';' or a '='.
constexpr char kWordBreaks[] = " \t{};=";

// The prompt's own commands, at the start of a line.
const std::vector<std::string> kPromptWords = {"status", "run", "help", "quit"};

// The names of the buttons of a screen's data: nodes with a Button component, at any depth.
void CollectButtons(const nlohmann::json& nodes, std::vector<std::string>& names) {
    if (!nodes.is_array()) return;
    for (const auto& node : nodes) {
        if (!node.is_object()) continue;
        for (const auto& component : node.value("components", nlohmann::json::array()))
            if (component.is_object() && component.value("type", "") == "Button" &&
                node.contains("name") && node["name"].is_string())
                names.push_back(node["name"].get<std::string>());
        CollectButtons(node.value("children", nlohmann::json::array()), names);
    }
}

// The console's buttons, as its screen data declares them (read once).
const std::vector<std::string>& ConsoleButtons() {
    static const std::vector<std::string> buttons = [] {
        std::vector<std::string> names;
        const auto* console = FindGameScreen(GameScreens::Console);
        if (console == nullptr) return names;
        std::ifstream in(GameOptions::DefaultScreensDir() / std::string(console->file));
        const auto data = nlohmann::json::parse(in, nullptr, false);
        if (data.is_object()) CollectButtons(data.value("nodes", nlohmann::json::array()), names);
        return names;
    }();
    return buttons;
}

std::vector<std::string> ScreenNames() {
    std::vector<std::string> names;
    for (const auto& screen : GameScreenList())
        if (!screen.file.empty()) names.emplace_back(screen.name);
    return names;
}

// The command families: what an empty command is asked for.
void OfferCommands() {
    try {
        BindCommand(Command{});
    } catch (const ScenarioError&) {
    }
}

}  // namespace

std::vector<std::string> Completions(std::string_view line) {
    const auto cut = line.find_last_of(kWordBreaks);
    const std::string_view partial = cut == std::string_view::npos ? line : line.substr(cut + 1);
    const std::string_view head = line.substr(0, line.size() - partial.size());
    if (!head.empty() && head.back() == '=') return {};  // a setting's value: anything goes
    const auto last = head.find_last_not_of(" \t");
    const bool lineStart = last == std::string_view::npos;
    // Where a statement may begin, as the text shows: the parser also reports it after a
    // whole statement, where only a separator lets a new one begin.
    const bool statementStart = lineStart || head[last] == '{' || head[last] == ';';

    CompletionProbe probe;
    try {
        ParseInteractiveLine(head, false);
    } catch (const std::exception&) {
        // A line cut short is rarely whole; the probe has what the parser asked for.
    }
    std::vector<std::string> words = probe.Words();
    if ((probe.Statement() && statementStart) || probe.Command()) {
        OfferCommands();
        words.insert(words.end(), probe.Words().begin(), probe.Words().end());
    }
    if (probe.Statement() && statementStart) {
        const auto keywords = StatementWords();
        words.insert(words.end(), keywords.begin(), keywords.end());
    }
    if (lineStart) words.insert(words.end(), kPromptWords.begin(), kPromptWords.end());
    if (probe.TextAfter() == std::vector<std::string>{"player", "console"})
        words = ConsoleButtons();
    if (probe.TextAfter() == std::vector<std::string>{"expect", "screen"}) words = ScreenNames();

    std::vector<std::string> matches;
    for (const auto& word : words)
        if (word.rfind(partial, 0) == 0) matches.push_back(word);
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    return matches;
}

namespace {

std::vector<std::string> pending;
std::size_t next = 0;

char* NextMatch(const char* /*text*/, int state) {
    if (state == 0) {
        next = 0;
        // Nothing may be thrown into libedit's C code: no completion then.
        try {
            pending =
                Completions(std::string_view(rl_line_buffer, static_cast<std::size_t>(rl_point)));
        } catch (const std::exception&) {
            pending.clear();
        }
    }
    if (next >= pending.size()) return nullptr;
    return strdup(pending[next++].c_str());
}

char** Complete(const char* text, int /*start*/, int /*end*/) {
    rl_attempted_completion_over = 1;  // never file names
    char** matches = rl_completion_matches(text, NextMatch);
    // A setting goes on with its value, a word with the next word.
    const bool setting =
        !pending.empty() &&
        std::all_of(pending.begin(), pending.end(), [](const auto& w) { return w.back() == '='; });
    rl_completion_append_character = setting ? '\0' : ' ';
    return matches;
}

char wordBreaks[sizeof kWordBreaks];

}  // namespace

void InstallCompletion() {
    std::memcpy(wordBreaks, kWordBreaks, sizeof kWordBreaks);
    rl_completer_word_break_characters = wordBreaks;
    rl_basic_word_break_characters = kWordBreaks;
    rl_attempted_completion_function = Complete;
}

}  // namespace store::desktop::sim

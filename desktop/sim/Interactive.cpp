#include "desktop/sim/Interactive.h"

#include <iostream>
#include <optional>

#include "desktop/sim/HtmlReport.h"
#include "desktop/sim/JsonReport.h"
#include "desktop/sim/OutputFile.h"
#include "desktop/sim/PromptLines.h"
#include "desktop/sim/PromptStatus.h"
#include "desktop/sim/RunResult.h"
#include "desktop/sim/ScenarioParser.h"
#include "desktop/sim/TextReport.h"
#include "desktop/sim/TypedLine.h"
#include "desktop/sim/Verbs.h"

namespace store::desktop::sim {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A typed line as a scenario line: `run D` is `wait D`. Returns the column after which the
// text is one character longer than typed, so that error columns can name the typed one.
std::string AsStatement(const std::string& line, int& longerAfter) {
    longerAfter = 0;
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 4, "run ") != 0) return line;
    longerAfter = static_cast<int>(first) + 3;
    return line.substr(0, first) + "wait" + line.substr(first + 3);
}

// The column of the typed line under a column of the text parsed.
SourcePos Typed(SourcePos pos, int longerAfter) {
    if (longerAfter > 0 && pos.column > longerAfter) --pos.column;
    return pos;
}

// A mark under the typed line at `column`, below the prompt of `promptWidth` characters; tabs
// of the line are kept so that the mark lines up.
std::string Caret(const std::string& line, std::size_t promptWidth, int column) {
    std::string mark(promptWidth, ' ');
    int at = 1;
    for (std::size_t i = 0; i < line.size() && at < column; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: the same column
        mark += c == '\t' ? '\t' : ' ';
        ++at;
    }
    return mark + "^";
}

const char* const kPromptHelp =
    "prompt:   status | run DURATION | help | quit   (and any scenario line below; tab\n"
    "          completes words; Ctrl-C ends as quit does, a second Ctrl-C at once)\n";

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
    PromptLines lines;
    for (const auto& scenario : scenarios) {
        for (const auto& secret : scenario.secrets) runner.AddSecret(secret);
        for (const auto& statement : scenario.statements) {
            if (PromptLines::Interrupted()) break;
            ExecuteTyped(runner, statement, options.maxMillis, PromptLines::Interrupted);
        }
    }

    // Prints what happened since the last print, as timeline lines.
    std::size_t shown = 0;
    auto showNew = [&] {
        const auto records = runner.Records();
        for (std::size_t i = shown; i < records.size(); ++i)
            PrintRecord(records[i], std::cout, style);
        const bool any = records.size() > shown;
        shown = records.size();
        return any;
    };
    showNew();
    std::cout << "store-sim interactive: scenario lines run now; status, run 10s, help, quit\n";

    while (true) {
        const std::string prompt = "sim " + Seconds(runner.NowMillis()) + "> ";
        const auto read = lines.Next(prompt);
        if (!read) break;
        const std::string line = Trim(*read);
        int longerAfter = 0;
        const std::string statement = AsStatement(*read, longerAfter);
        // Parsed before it is echoed, so that a token the line names is hidden in the echo.
        std::optional<Block> parsed;
        std::optional<ScenarioError> bad;
        if (!line.empty() && line != "quit" && line != "exit" && line != "help" &&
            line != "status") {
            std::vector<std::string> secrets;
            try {
                parsed = ParseInteractiveLine(statement, runner.Launched(), &secrets,
                                              lines.LineNumber());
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
            for (const auto& one : *parsed)
                ExecuteTyped(runner, one, options.maxMillis, PromptLines::Interrupted);
            showNew();
            if (runner.Stopped()) std::cout << "the app has quit\n";
        } catch (const ScenarioError& e) {
            // The mark stands under the typed line only when nothing was printed since.
            const bool printed = showNew();
            const SourcePos where = Typed(e.Pos(), longerAfter);
            if (!printed && where.line == lines.LineNumber() && where.column > 0)
                std::cout << Caret(*read, prompt.size(), where.column) << "\n";
            error(where.Text() + ": " + e.Message());
        } catch (const std::exception& e) {
            error(e.what());
        }
    }
    if (PromptLines::Interrupted()) std::cout << "\ninterrupted: ending as quit does";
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

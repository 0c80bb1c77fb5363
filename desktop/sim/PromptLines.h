#pragma once

#include <optional>
#include <string>
#include <vector>

namespace store::desktop::sim {

// The prompt's lines: libedit (editing, history, tab completion) when standard input is a
// terminal, plain reads otherwise (a pipe, a test). While it lives, the first Ctrl-C ends the
// input as `quit` would, so that the run's reports are still written; the handler is then gone
// and a second Ctrl-C ends the program at once.
class PromptLines {
  public:
    PromptLines();
    ~PromptLines();
    PromptLines(const PromptLines&) = delete;
    PromptLines& operator=(const PromptLines&) = delete;

    // The next line; none at the end of the input or after Ctrl-C.
    std::optional<std::string> Next(const std::string& prompt);
    // Ctrl-C was pressed.
    static bool Interrupted();
    bool Terminal() const { return terminal_; }
    // Lines read so far: the number of the line Next returned last.
    int LineNumber() const { return lineNumber_; }

    // Nothing echoes a line that does not come from a terminal, so the transcript shows it,
    // with the secrets it names hidden like every other output.
    void Echo(const std::string& line, const std::vector<std::string>& secrets) const;

  private:
    bool terminal_;
    int lineNumber_ = 0;
};

}  // namespace store::desktop::sim

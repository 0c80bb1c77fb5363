#include "desktop/sim/PromptLines.h"

// clang-format off
#include <cstdio>
#include <editline/readline.h>
// clang-format on
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "desktop/sim/PromptCompletion.h"
#include "desktop/sim/Records.h"
#include "desktop/sim/ScenarioSyntax.h"

namespace store::desktop::sim {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// One key for libedit: a whole UTF-8 character (libedit takes what this returns as one wide
// character), or EOF at the end of the input and once Ctrl-C was pressed. Its own read, which
// the signal interrupts, is what lets Ctrl-C end a line being typed.
int ReadKey(FILE* /*unused*/) {
    auto byte = []() -> int {
        while (interrupted == 0) {
            unsigned char c = 0;
            const ssize_t n = read(STDIN_FILENO, &c, 1);
            if (n == 1) return c;
            if (n == 0 || errno != EINTR) return EOF;
        }
        return EOF;
    };
    const int first = byte();
    if (first == EOF || first < 0x80) return first;
    const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    int code = first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const int next = byte();
        if (next == EOF) return EOF;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

}  // namespace

PromptLines::PromptLines() : terminal_(isatty(STDIN_FILENO) == 1) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Once only: the second Ctrl-C finds the default action and ends the program. No restart,
    // so that a read waiting for the player returns.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    if (terminal_) {
        // Set before libedit starts (using_history starts it): the prompt handles Ctrl-C itself.
        rl_catch_signals = 0;
        rl_getc_function = ReadKey;
        InstallCompletion();
        using_history();
        stifle_history(500);
    }
}

PromptLines::~PromptLines() {
    std::signal(SIGINT, SIG_DFL);
}

bool PromptLines::Interrupted() {
    return interrupted != 0;
}

std::optional<std::string> PromptLines::Next(const std::string& prompt) {
    if (Interrupted()) return std::nullopt;
    if (terminal_) {
        char* line = readline(prompt.c_str());
        if (line == nullptr || Interrupted()) {
            std::free(line);
            return std::nullopt;
        }
        std::string text(line);
        std::free(line);
        if (!text.empty()) add_history(text.c_str());
        ++lineNumber_;
        return text;
    }
    std::cout << prompt << std::flush;
    std::string text;
    if (!std::getline(std::cin, text) || Interrupted()) return std::nullopt;
    ++lineNumber_;
    return text;
}

void PromptLines::Echo(const std::string& line, const std::vector<std::string>& secrets) const {
    if (!terminal_) std::cout << Printable(Masked(line, secrets)) << "\n";
}

}  // namespace store::desktop::sim

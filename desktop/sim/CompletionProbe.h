#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace store::desktop::sim {

// What the scenario language would take next at the end of a partly typed line, as its parser
// and command readers report it while they read the line: the prompt's tab completion lists
// these, so that it never keeps a word list of its own. Active on its thread while it lives;
// without one the reports cost a test of a pointer.
class CompletionProbe {
  public:
    CompletionProbe();
    ~CompletionProbe();
    CompletionProbe(const CompletionProbe&) = delete;
    CompletionProbe& operator=(const CompletionProbe&) = delete;

    // The line ended where one of these words could stand.
    static void Offer(const std::vector<std::string>& words);
    static void Offer(std::initializer_list<std::string_view> words);
    // A KEY=VALUE setting the command reads.
    static void OfferKey(const std::string& key);
    // The line ended where a free text could stand, after the command's words `words`.
    static void OfferText(const std::vector<std::string>& words);
    // The line ended where a statement could begin (at the start of a line or a block; also
    // after a statement, which only the text before tells apart).
    static void OfferStatement();
    // The line ended where a command could follow (after a time).
    static void OfferCommand();

    const std::vector<std::string>& Words() const { return words_; }
    const std::vector<std::string>& TextAfter() const { return textAfter_; }
    bool Statement() const { return statement_; }
    bool Command() const { return command_; }

  private:
    CompletionProbe* outer_;
    std::vector<std::string> words_;
    std::vector<std::string> textAfter_;
    bool statement_ = false;
    bool command_ = false;
};

}  // namespace store::desktop::sim

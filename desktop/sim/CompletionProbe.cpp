/*
 * Gathers what could stand next at the end of a partly typed line. The static reports write into
 * the innermost probe alive on the calling thread and do nothing when there is none. Probes nest
 * like a stack, so they must be destroyed in reverse order of creation, on the thread that made
 * them.
 */
#include "desktop/sim/CompletionProbe.h"

namespace store::desktop::sim {
namespace {

thread_local CompletionProbe* active = nullptr;

}  // namespace

CompletionProbe::CompletionProbe() : outer_(active) {
    active = this;
}

CompletionProbe::~CompletionProbe() {
    active = outer_;
}

void CompletionProbe::Offer(const std::vector<std::string>& words) {
    if (active == nullptr) return;
    active->words_.insert(active->words_.end(), words.begin(), words.end());
}

void CompletionProbe::Offer(std::initializer_list<std::string_view> words) {
    if (active == nullptr) return;
    for (const auto word : words) active->words_.emplace_back(word);
}

void CompletionProbe::OfferKey(const std::string& key) {
    if (active != nullptr) active->words_.push_back(key + "=");
}

void CompletionProbe::OfferText(const std::vector<std::string>& words) {
    // Replaces the words of an earlier report, where Offer and OfferKey add to theirs: the last
    // one before the line's end counts.
    if (active != nullptr) active->textAfter_ = words;
}

void CompletionProbe::OfferStatement() {
    if (active != nullptr) active->statement_ = true;
}

void CompletionProbe::OfferCommand() {
    if (active != nullptr) active->command_ = true;
}

}  // namespace store::desktop::sim

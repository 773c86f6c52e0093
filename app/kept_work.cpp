/*
 * Keeps a stack of the presses under way and, for each screen depth, the last press that ended
 * there. An ending press moves from the stack into its depth's slot; when the screen closes, that
 * slot is merged into the press then on top.
 */
#include "app/kept_work.h"

#include <algorithm>

namespace ludramek {

// Depth -1 is below every real screen, so a procedure at depth 0 still begins a press.
KeptWork::KeptWork() : presses_{Press{.screen = -1}}, lastOnScreen_(1) {}

void KeptWork::Press::take(const Press& other) {
    for (const std::string& w : other.words)
        if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
    told.insert(other.told.begin(), other.told.end());
    said.insert(other.said.begin(), other.said.end());
}

bool KeptWork::procedureRuns() {
    if (presses_.back().screen >= screens_) return false;
    presses_.push_back(Press{.screen = screens_});
    return true;
}

void KeptWork::pressEnds() {
    // The first entry must stay: its depth of -1 would index outside lastOnScreen_.
    if (presses_.size() < 2) return;
    Press ended = std::move(presses_.back());
    presses_.pop_back();
    lastOnScreen_[size_t(ended.screen)] = std::move(ended);
}

void KeptWork::screenWaits() {
    ++screens_;
    lastOnScreen_.resize(size_t(screens_) + 1);
    // A press that ends after its screen closed leaves its words in this slot; a new screen at
    // that depth must not inherit them.
    lastOnScreen_[size_t(screens_)].reset();
}

void KeptWork::screenClosed() {
    if (screens_ == 0) return;
    std::optional<Press> last = std::move(lastOnScreen_[size_t(screens_)]);
    lastOnScreen_[size_t(screens_)].reset();
    --screens_;
    if (last) presses_.back().take(*last);
}

void KeptWork::keep(const std::string& words) {
    std::vector<std::string>& own = presses_.back().words;
    if (!words.empty() && std::find(own.begin(), own.end(), words) == own.end()) own.push_back(words);
}

std::string KeptWork::words() const {
    std::vector<const std::string*> said;
    std::string out;
    for (const Press& p : presses_)
        for (const std::string& w : p.words) {
            // A sentence kept by two presses appears once, at the outer one's place.
            if (std::any_of(said.begin(), said.end(), [&](const std::string* s) { return *s == w; })) continue;
            said.push_back(&w);
            out += (out.empty() ? "" : " ") + w;
        }
    return out;
}

bool KeptWork::toldAlready(StoreFault fault) const { return presses_.back().told.count(fault) != 0; }

void KeptWork::told(StoreFault fault, const std::string& ownWords) {
    presses_.back().told.insert(fault);
    if (!ownWords.empty()) presses_.back().said.insert(ownWords);
}

bool KeptWork::saidAlready(const std::string& ownWords) const { return presses_.back().said.count(ownWords) != 0; }

} // namespace ludramek

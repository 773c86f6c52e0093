#include "app/call.h"

#include <algorithm>

namespace ludramek {

CallBoard::CallBoard() = default;
CallBoard::~CallBoard() = default;

CallSlot& CallBoard::presetSlot(const CallKind& k) {
    auto& s = presets_[&k];
    if (!s) s = k.fresh();
    return *s;
}

CallSlot& CallBoard::lastSlot(const CallKind& k) {
    auto& s = answers_[&k];
    if (!s) s = k.fresh();
    return *s;
}

const CallSlot* CallBoard::findPreset(const CallKind& k) const {
    const auto it = presets_.find(&k);
    return it == presets_.end() ? nullptr : it->second.get();
}

const CallSlot* CallBoard::findLast(const CallKind& k) const {
    const auto it = answers_.find(&k);
    return it == answers_.end() ? nullptr : it->second.get();
}

CallSlot* CallBoard::openSlot(const CallKind& k) const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (&(*it)->kind() == &k) return *it;
    return nullptr;
}

void CallBoard::opened(CallSlot& s) { open_.push_back(&s); }

void CallBoard::answered(const CallSlot& s) { answers_[&s.kind()] = s.clone(); }

void CallBoard::left(const CallSlot& s) {
    const auto it = std::find(open_.rbegin(), open_.rend(), &s);
    if (it != open_.rend()) open_.erase(std::next(it).base());
}

} // namespace ludramek

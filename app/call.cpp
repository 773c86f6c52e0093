/*
 * Keeps two maps keyed by call kind, one of preset slots and one of last answers, plus a list of
 * the slots now open. Writes to either map draw their stamps from one counter, so the greater
 * stamp tells which of the two moved last.
 */
#include "app/call.h"

#include <algorithm>

namespace ludramek {

CallBoard::CallBoard() = default;
CallBoard::~CallBoard() = default;

namespace {

template <class Map>
auto* found(const Map& in, const CallKind& k) {
    // Kinds match by address, and a lookup adds no entry.
    const auto it = in.find(&k);
    return it == in.end() ? nullptr : &it->second;
}

} // namespace

CallSlot& CallBoard::write(std::map<const CallKind*, Kept>& in, const CallKind& k) {
    Kept& kept = in[&k];
    // The slot is made on first use and kept afterwards; the stamp moves even when the caller then
    // changes nothing.
    if (!kept.slot) kept.slot = k.fresh();
    kept.written = ++writes_;
    return *kept.slot;
}

CallSlot& CallBoard::presetSlot(const CallKind& k) { return write(presets_, k); }

CallSlot& CallBoard::lastSlot(const CallKind& k) { return write(answers_, k); }

const CallSlot* CallBoard::findPreset(const CallKind& k) const {
    const Kept* kept = found(presets_, k);
    return kept ? kept->slot.get() : nullptr;
}

const CallSlot* CallBoard::findLast(const CallKind& k) const {
    const Kept* kept = found(answers_, k);
    return kept ? kept->slot.get() : nullptr;
}

std::uint64_t CallBoard::presetWritten(const CallKind& k) const {
    const Kept* kept = found(presets_, k);
    return kept ? kept->written : 0;
}

std::uint64_t CallBoard::lastWritten(const CallKind& k) const {
    const Kept* kept = found(answers_, k);
    return kept ? kept->written : 0;
}

void CallBoard::opened(CallSlot& s) { open_.push_back(&s); }

// The clone replaces the earlier answer slot, so a pointer taken from findLast before this is no
// longer valid.
void CallBoard::answered(const CallSlot& s) { answers_[&s.kind()] = {s.clone(), ++writes_}; }

void CallBoard::left(const CallSlot& s) {
    const auto it = std::find(open_.rbegin(), open_.rend(), &s);
    // A reverse iterator's base() is one past its element, hence std::next: for the last of three,
    // it gives index 2.
    if (it != open_.rend()) open_.erase(std::next(it).base());
}

} // namespace ludramek

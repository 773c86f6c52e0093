// The documents a report counts, for one walk of their lines.
//
// A report first walks the document headers and adds each document that
// counts (with what it needs of the header, e.g. its waiter); then it walks
// the line file once in key order, from first(), and asks lookUp() of each
// line's document. Because lines come in ascending document order, the look-up
// only moves forward through the sorted list: no search per line, and done()
// tells the walk that no counted document is left, so it stops there instead
// of reading the rest of the file.
//
//     CountedDocuments<int> counted;          // document -> waiter
//     ... counted.add(header.text(DOCUMENTO), waiter) ...
//     counted.seal();
//     walk lines from counted.first():
//         if (counted.done()) stop;  (after lookUp: the line is past the last one)
//         if (const int* w = counted.lookUp(line.text(DOCUMENTO))) ...
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludramek {

struct NoPayload {};

template <class Payload = NoPayload>
class CountedDocuments {
public:
    // A document added twice keeps its first payload.
    void add(std::string_view documento, Payload payload = {}) { docs_.emplace_back(documento, std::move(payload)); }

    // Sorts what was added; call once, before the walk.
    void seal() {
        std::stable_sort(docs_.begin(), docs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        docs_.erase(std::unique(docs_.begin(), docs_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    docs_.end());
        next_ = 0;
    }

    bool empty() const { return docs_.empty(); }
    // The lowest counted document: where the line walk starts.
    std::string_view first() const { return docs_.front().first; }

    // The payload of `documento` when it counts, nullptr otherwise. Documents
    // must be asked in ascending order (repeating one is fine).
    const Payload* lookUp(std::string_view documento) {
        while (next_ < docs_.size() && std::string_view(docs_[next_].first) < documento) ++next_;
        return next_ < docs_.size() && docs_[next_].first == documento ? &docs_[next_].second : nullptr;
    }
    // Whether the walk has gone past the last counted document.
    bool done() const { return next_ == docs_.size(); }

private:
    std::vector<std::pair<std::string, Payload>> docs_;
    size_t next_ = 0;
};

} // namespace ludramek

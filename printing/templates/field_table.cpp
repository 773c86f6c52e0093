/*
 * Keeps all fields in one string of equal slots, so that field n starts at (n - 1) x width;
 * writing outside the table throws, while reading outside it gives blanks.
 */
#include "printing/templates/field_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ludramek::printing {

FieldTable::FieldTable(int count, int width)
    : count_(count), width_(width), text_(size_t(count) * size_t(width), ' '), blank_(size_t(width), ' ') {}

void FieldTable::clear() { text_.assign(text_.size(), ' '); }

void FieldTable::set(int number, std::string_view value) {
    if (number < 1 || number > count_)
        throw std::out_of_range("field " + std::to_string(number) + " outside a table of " + std::to_string(count_));
    char* entry = text_.data() + size_t(number - 1) * size_t(width_);
    const size_t n = std::min(value.size(), size_t(width_));
    value.copy(entry, n);
    // Blanking the rest of the slot keeps the tail of a longer earlier value from showing.
    std::fill(entry + n, entry + width_, ' ');
}

// The view points into the table itself and must not outlive it.
std::string_view FieldTable::field(int number) const {
    if (number < 1 || number > count_) return blank_;
    return std::string_view(text_).substr(size_t(number - 1) * size_t(width_), size_t(width_));
}

} // namespace ludramek::printing

// The numbered field table (TABLA-CAMPOS) that a printing form fills and the
// template placeholders read. Fields 1 to 99 belong to the whole document;
// item n has the nine fields 100 + 10 x (n - 1) + k, k = 1 to 9 (numbers
// ending in 0 from 100 up are not used). Every entry has the same width; a
// number edited for the N placeholder lies right-aligned in positions 1 to 14
// with the sign in position 15.
//
// A form clears the table before it builds each document, so nothing of an
// earlier document can print.
#pragma once
#include "printing/templates/template_params.h"

#include <string>
#include <string_view>

namespace ludramek::printing {

class FieldTable {
public:
    FieldTable(int count, int width);
    explicit FieldTable(const TemplateParams& params) : FieldTable(params.fieldCount, params.fieldWidth) {}

    int count() const { return count_; }
    int width() const { return width_; }

    // Every entry blank.
    void clear();
    // Entry `number` (1..count) := `value` cut or padded with blanks. A number
    // outside the table is a fault of the caller: std::out_of_range.
    void set(int number, std::string_view value);
    // Item `item`'s field k (1..9).
    void setItem(int item, int k, std::string_view value) { set(itemField(item, k), value); }

    // The whole entry; an all-blank entry for a number outside the table (a
    // placeholder may name any number).
    std::string_view field(int number) const;

    static constexpr int itemField(int item, int k) { return 100 + 10 * (item - 1) + k; }
    // How many items have all nine fields inside the table.
    int itemCapacity() const { return count_ < 109 ? 0 : (count_ - 99) / 10; }

private:
    int count_;
    int width_;
    std::string text_;   // entry n at (n - 1) x width
    std::string blank_;  // one blank entry
};

} // namespace ludramek::printing

// Cells of the query lists: amounts under a column's edit mask and the order
// a column header click puts a list in. Times of day are showTime's "HH:MM"
// (data/clock.h).
#pragma once
#include "data/decimal.h"
#include <string>
#include <string_view>

namespace ludramek {

class Control;

// An amount edited under `mask` ("ZZZ.ZZZ.ZZ9,99"), without the blanks that
// stand for leading zeros: 1234,56 shows as "1.234,56".
std::string amountCell(const Decimal& value, std::string_view mask);

// Keeps the list's rows in ascending order of column `column` (1..): cells
// that are both edited numbers compare by value ("9,00" before "10,00"),
// other cells as text. The selected row stays selected.
void sortRows(Control& list, int column);

} // namespace ludramek

// The seat sub-tables of a split table: copies of the table's MESAS record
// whose code is the table's with "S" and the seat digit in positions 5 and 6
// ("12" gives "12  S1" ... "12  S4"). Only a table whose code has at most
// four characters can be split: a longer code (a seat's among them) would
// give seat codes that another table's seats may have.
#pragma once
#include <string>

namespace ludramek {

class Store;

// The code of seat `n` (1 to 4) of the table `tableCode` (20 characters).
std::string seatCode(const std::string& tableCode, int n);

// Writes (or rewrites, from the table's record as it is now) seats 1 to
// `seats` in one unit of work. "" when written; otherwise the message, and
// nothing was written: "Mesa no puede dividirse!" for a code longer than
// four characters or a missing table, or the write's problem.
std::string writeSeatTables(Store& store, const std::string& tableCode, int seats);

} // namespace ludramek

// How kitchen and voided-line tickets show numbers, dates and times, and
// which counter of CONSECUTIVOS numbers a printer's tickets.
//
// Tickets write the thousands separator as a comma and the decimals after a
// point, right-aligned, leading zeros blank, and end with one sign position
// ("-" for a negative value, else a blank):
//   amount            ZZZ,ZZZ,ZZ9.99-      15  the amount's last nine whole digits
//   wide amount       ZZ,ZZZ,ZZZ,ZZ9.99-   18  all eleven (the slot-1 voided-line ticket)
//   whole number      ZZ,ZZZ,ZZZ,ZZZ-      15  the whole part; all blank when it is zero
//   quantity          ZZ,ZZZ,ZZ9.99-       14  the third decimal dropped
#pragma once
#include "data/decimal.h"
#include "data/record.h"

#include <string>
#include <string_view>

namespace ludramek::kitchen {

std::string editTicketAmount(const Decimal& value);
std::string editTicketAmountWide(const Decimal& value);
std::string editWholeNumber(const Decimal& value);
// A line's quantity: with decimals, or as the whole number.
std::string editTicketQuantity(const Decimal& quantity, bool withDecimals);

// "DD/MM/YYYY" from YYYYMMDD; "HH:MM:SS" from HHMMSSCC.
std::string ticketDate(std::string_view yyyymmdd);
std::string ticketTime(std::string_view hhmmsscc);

// The kitchen-ticket counter of printer `printer` (01 to 20) in the
// CONSECUTIVOS record; nullptr for any other printer. Kitchen, voided-line
// and bump-bar tickets of one printer share it.
const Field* ticketCounter(int printer);

// A counter's next value: 99999999 is followed by 00000000.
Decimal nextCounterValue(const Decimal& value);

} // namespace ludramek::kitchen

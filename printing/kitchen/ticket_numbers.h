// How kitchen tickets show a line's quantity, and which counter of
// CONSECUTIVOS numbers a printer's tickets. Amounts, dates and times are
// printed as every printout prints them (printing/templates/printed_values.h).
#pragma once
#include "data/decimal.h"
#include "data/record.h"

#include <string>
#include <string_view>

namespace ludramek::kitchen {

// A line's quantity: with two decimals (the third dropped), or as the
// whole number (blank below 1).
std::string editTicketQuantity(const Decimal& quantity, bool withDecimals);

// The kitchen-ticket counter of printer `printer` (01 to 20) in the
// CONSECUTIVOS record; nullptr for any other printer. Kitchen, voided-line
// and bump-bar tickets of one printer share it.
const Field* ticketCounter(int printer);

// A counter's next value: 99999999 is followed by 00000000.
Decimal nextCounterValue(const Decimal& value);

} // namespace ludramek::kitchen

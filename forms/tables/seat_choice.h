// The seat choice FRMESCOGERSILLA: for a table split by seat, which seat's
// order (or the table's own) to open. Answers the seat's code (or the
// table's), or that the user left without a choice.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

std::unique_ptr<Form> makeSeatChoiceForm();

// The code of seat `seat` (1 to 4) of a table: the table's 20-character code
// with "S" in position 5 and the seat digit in position 6. Works for table
// codes of at most four characters.
std::string seatCode(std::string_view tableCode, int seat);

} // namespace ludramek

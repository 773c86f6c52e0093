// The table screen FRMESCOGERMESA: the floor map of one dining area at a time
// (42 table buttons, up to six area buttons), the table-code box with its
// look-up, and the buttons for the cash drawer, the price check, the
// information lists, reopening a table, the additional options and leaving.
// Users work from it after log-in; when it closes the run ends.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeTableScreen();

} // namespace ludramek

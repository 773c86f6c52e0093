// The reopen screen FRMREABRIRMESA: a map of the tables with an unpaid
// document; the table touched, or typed with Enter, has its unpaid invoice
// reopened (forms/tableops/reopen.h) after the user's Yes and, for a fiscal
// printer that asks for it, a ready printer. The screen closes after every
// choice, reopened or refused.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeReopenScreen();

} // namespace ludramek

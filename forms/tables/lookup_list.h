// The look-up dialogs FRMCONSULTAMESAS and FRMCONSULTAMESONEROS: every table
// or every waiter with its code and name; the chosen row's code comes back in
// the call's answer (MESA-TRAIDO or MESONERO-TRAIDO), blanks when the user leaves.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>

namespace ludramek {

std::unique_ptr<Form> makeTableLookupForm();
std::unique_ptr<Form> makeWaiterLookupForm();

// A waiter code as the waiter look-up answers it: right-aligned in three
// characters with leading zeros shown as blanks; three blanks for 0.
std::string editedWaiterCode(int code);

} // namespace ludramek

// The controls of the cash close screen frmCierreCaja: the top row, the four
// frames of values, the printer choice and the buttons.
#pragma once
#include "app/form.h"

#include <string>
#include <vector>

namespace ludramek {

FormDef closeScreenDef();

// The value boxes that a user who may not see the close's amounts does not see.
const std::vector<std::string>& amountBoxes();
// Every frame, caption and value box: a blind close hides them all.
const std::vector<std::string>& frameControls();

} // namespace ludramek

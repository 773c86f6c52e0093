// The order screen's definition: its controls with their captions, tooltips,
// function keys and places on a 1016 x 732 screen (touch sizes).
#pragma once
#include "app/form.h"

namespace ludramek {

FormDef orderScreenDef();

} // namespace ludramek

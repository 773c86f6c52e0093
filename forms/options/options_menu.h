// The additional-options menu (FRMOPCIONESADICIONALES) and its definition.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

FormDef optionsMenuDef();
std::unique_ptr<Form> makeOptionsMenu();

} // namespace ludramek

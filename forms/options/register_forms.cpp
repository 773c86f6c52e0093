// The additional-options menu and cancelling a whole order.
#include "forms/all_forms.h"
#include "forms/options/options_menu.h"

namespace ludramek {
void registerOptionsForms(FormRegistry& r) {
    r.add("FRMOPCIONESADICIONALES", makeOptionsMenu);
}
}

// Cash closes X and Z.
#include "forms/all_forms.h"
#include "forms/close/close_screen.h"

namespace ludramek {
void registerCloseForms(FormRegistry& r) {
    r.add("FRMCIERRECAJA", [] { return std::make_unique<CloseScreen>(); });
}
}

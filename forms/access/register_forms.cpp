/*
 * Ties the names FRMACCESO and FRMVR to factories that make a new form at each call.
 */
#include "forms/all_forms.h"
#include "forms/access/reference_value.h"
#include "forms/access/start_form.h"

namespace ludramek {
void registerAccessForms(FormRegistry& r) {
    r.add("FRMACCESO", [] { return std::make_unique<StartForm>(); });
    r.add("FRMVR", [] { return std::make_unique<ReferenceValueForm>(); });
}
}

#include "forms/all_forms.h"
#include "forms/access/authorization_form.h"
#include "forms/access/start_form.h"
#include "forms/access/date_picker.h"
#include "forms/access/keypad.h"
#include "forms/access/price_level.h"
#include "forms/access/reference_value.h"
#include "forms/access/report_startup.h"
#include "forms/access/waiter_key.h"

namespace ludramek {
void registerAccessForms(FormRegistry& r) {
    (void)r;
    r.add("FRMACCESO", [] { return std::make_unique<StartForm>(); });
    r.add("FRMAUTORIZACION", [] { return std::make_unique<AuthorizationForm>(); });
    r.add("FRMVR", [] { return std::make_unique<ReferenceValueForm>(); });
    r.add("FRMESCOGERPRECIO", [] { return std::make_unique<PriceLevelForm>(); });
    r.add("FRMTECLADONUMERICO", [] { return std::make_unique<KeypadForm>(); });
    r.add("FRMFECHA", [] { return std::make_unique<DatePickerForm>(); });
    r.add("FRMAUTORIZACIONMESONERO", [] { return std::make_unique<WaiterKeyForm>(); });
    registerReportStartupForms(r);
}
}

/*
 * Ties the program names of the shared dialogs to factories, so registering creates no form: each
 * lambda makes a fresh object when it is run. The report startup forms come from a table of their
 * own.
 */
#include "forms/all_forms.h"
#include "forms/common/authorization_form.h"
#include "forms/common/date_picker.h"
#include "forms/common/keypad.h"
#include "forms/common/price_level.h"
#include "forms/common/report_startup.h"
#include "forms/common/waiter_key.h"

namespace ludramek {
void registerCommonForms(FormRegistry& r) {
    r.add("FRMAUTORIZACION", [] { return std::make_unique<AuthorizationForm>(); });
    r.add("FRMESCOGERPRECIO", [] { return std::make_unique<PriceLevelForm>(); });
    r.add("FRMTECLADONUMERICO", [] { return std::make_unique<KeypadForm>(); });
    r.add("FRMFECHA", [] { return std::make_unique<DatePickerForm>(); });
    r.add("FRMAUTORIZACIONMESONERO", [] { return std::make_unique<WaiterKeyForm>(); });
    registerReportStartupForms(r);
}
}

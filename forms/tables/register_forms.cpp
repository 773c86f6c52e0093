/*
 * Ties seven form names to the functions that make them, so a screen can be opened by its name.
 */
#include "forms/all_forms.h"
#include "forms/tables/lookup_list.h"
#include "forms/tables/seat_choice.h"
#include "forms/tables/seat_count.h"
#include "forms/tables/table_screen.h"
#include "forms/tables/waiter_change.h"
#include "forms/tables/waiter_choice.h"

namespace ludramek {
void registerTablesForms(FormRegistry& r) {
    (void)r;
    // The maker functions are passed without being called, so registering builds no form.
    r.add("FRMESCOGERMESA", makeTableScreen);
    r.add("FRMSILLAS", makeSeatCountForm);
    r.add("FRMESCOGERSILLA", makeSeatChoiceForm);
    r.add("FRMESCOGERMESONERO", makeWaiterChoiceForm);
    r.add("FRMCAMBIARMESONERO", makeWaiterChangeForm);
    r.add("FRMCONSULTAMESAS", makeTableLookupForm);
    r.add("FRMCONSULTAMESONEROS", makeWaiterLookupForm);
}
}

// Customer look-up and the customer dialog.
#include "forms/all_forms.h"
#include "forms/customers/customer_dialog.h"
#include "forms/customers/customer_lookup.h"

namespace ludramek {
// Registers functions, not forms: a new dialog is built each time one is called.
void registerCustomersForms(FormRegistry& r) {
    r.add("FRMDATOSCLIENTE", [] { return makeCustomerDialog(); });
    r.add("FRMCONSULTACLIENTES", [] { return makeCustomerLookupForm(); });
}
}

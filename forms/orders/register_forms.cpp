/*
 * Registers the order screen under FRMPEDIDOS, then the customer display form.
 */
#include "forms/all_forms.h"
#include "forms/orders/customer_display.h"
#include "forms/orders/order_screen.h"

namespace ludramek {
void registerOrdersForms(FormRegistry& r) {
    r.add("FRMPEDIDOS", makeOrderScreen);
    registerCustomerDisplayForm(r);
}
}

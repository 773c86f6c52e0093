// The payment screen.
#include "forms/all_forms.h"
#include "forms/payment/payment_screen.h"

namespace ludramek {
// Ties the form name to a factory lambda, not to a built screen.
void registerPaymentForms(FormRegistry& r) {
    r.add("FRMCANCELACION", [] { return makePaymentScreen(); });
}
}

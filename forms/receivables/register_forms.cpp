// Receivables: the customer account screen and its payments.
#include "forms/all_forms.h"
#include "forms/receivables/payment_screen.h"
#include "forms/receivables/receivables_screen.h"

namespace ludramek {
void registerReceivablesForms(FormRegistry& r) {
    r.add("FRMCUENTASPORCOBRAR", makeReceivablesForm);
    r.add("FRMCANCELACUENTASPORCOBRAR", makeDebtChoiceForm);
    r.add("FRMCANCELACIONCUENTASPORCOBRAR", makeReceivablePaymentForm);
}
}

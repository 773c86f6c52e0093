// The receivables payment screen FRMCANCELACIONCUENTASPORCOBRAR: the payment
// of the debt in entry 1 of ARREGLO-PAGO, in the payment forms of FORMASPAGO
// (one button and one amount box each, at most nine; the foreign currencies
// are not offered: their amounts would count at face value). Leaving an
// amount box totals the received amount, the change (from cash only) and the
// amount still missing (sales/receivable_totals.h); Aceptar records the
// payment (payment_record.h) and closes the screen.
#pragma once
#include "app/form.h"

#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeReceivablePaymentForm();

} // namespace ludramek

// The receivables payment screen FRMCANCELACIONCUENTASPORCOBRAR: the payment
// of the debt in entry 1 of ARREGLO-PAGO, in the payment forms of FORMASPAGO
// (one button and one amount box each, at most nine; the foreign currencies
// are not offered: their amounts would count at face value). Leaving an
// amount box totals the received amount, the change (from cash only) and the
// amount still missing; Aceptar records the payment (payment_record.h) and
// closes the screen.
#pragma once
#include "app/form.h"
#include "data/decimal.h"

#include <memory>
#include <vector>

namespace ludramek {

// TOTALIZARRECIBIDO on the typed amounts of the rows (kind 1 is cash). When
// the cash exceeds the amount to pay, the cash alone pays: the other rows are
// cleared (their boxes too) and the received total is the cash.
struct ReceivedTotals {
    Decimal recibido{0, 2}, vuelto{0, 2}, faltante{0, 2};
    std::vector<Decimal> montos;   // per row, after clearing
    bool cleared = false;          // the non-cash rows were cleared
};
ReceivedTotals totalizeReceived(const std::vector<int>& tipos, const std::vector<Decimal>& montos,
                                const Decimal& aPagar);

std::unique_ptr<Form> makeReceivablePaymentForm();

} // namespace ludramek

// TOTALIZARRECIBIDO: every total of the payment screen, recomputed from
// nothing out of the amounts its boxes hold each time it runs. It converts
// an amount typed in foreign currency 1 or 2, charges IGTF (sales/igtf.h),
// adds the amounts up by kind of payment, settles change and tip
// (sales/change_rule.h), writes the payment entries, the total received, the
// change and the tip into the header of the document being paid (in memory:
// only accepting or the credit sale store it), and gives the screen's
// figures and what each box shows afterwards.
//
// How amounts count:
//  - A box holds an amount in local currency. An amount confirmed (Enter) in
//    the currency-1 slot is in currency 1: times EMPRESAS.FACTOR-DIVISA-1,
//    truncated to 2 decimals; in the currency-2 slot it is in currency 2:
//    times FACTOR-DIVISA-1 / FACTOR-DIVISA-2, truncated. The box then shows
//    the local amount, which later runs read as such. A local amount that
//    does not fit PAGO-MONTO's 11 integer digits is refused, never cut: the
//    box is emptied, nothing is paid with it, and the figures say so.
//  - IGTF: a payment of foreign currency 1, or of a form whose APLICA-IGTF
//    is 1, with a percentage, is charged its percentage of the amount (at
//    most of the document total), rounded to 2 decimals. It is recomputed
//    from the box on every run, and every IGTF charged is part of the amount
//    due (total to pay = document total + IGTF), never change or tip. The
//    box and the entry's amount hold the payment without its IGTF.
//  - When cash alone exceeds the document total the excess is change, every
//    payment that is not cash is cleared (entry and box) and the received
//    total is the cash; otherwise change is 0 and whatever exceeds the amount
//    due is tip.
//  - The reference value and the currency equivalents are convertedAmount
//    (data/money.h): a zero exchange factor or reference value gives 0.
#pragma once
#include "data/decimal.h"
#include "data/layouts/payment_entries.h"
#include "data/record.h"

#include <optional>
#include <vector>

namespace ludramek {

// The header that is paid: an issued invoice (FACTURAS-T) or, when payment
// comes first, the table's open order (PEDIDOS-T); where its fields lie.
struct PaymentDocument {
    const FileDef* def;
    const layout::PaymentEntries* entries;
    const Field* total;
    const Field* montoPorcentaje;   // service charge
    const Field* totalPagos;
    const Field* vuelto;
    const Field* propina;
    const Field* rifCliente;
    const Field* mesa;
};
const PaymentDocument& invoiceDocument();
const PaymentDocument& orderDocument();

// The foreign-currency slots (1..9, 0 none) and whether the amount in each
// was confirmed as typed in its currency since the last run.
struct CurrencySlots {
    int divisa1 = 0, divisa2 = 0;
    bool manual1 = false, manual2 = false;
};

// The company's and the cash box's settings the totals use.
struct PaymentRates {
    Decimal factor1{0, 2}, factor2{0, 2}, valorReferencial{0, 2}, ajuste{0, 2};
    bool usaValorReferencial = false, usaDivisa1 = false, preciosEnDivisa = false;
    bool propinaPorcentaje = false;   // CAJAS.PROPINA-PORCENTAJE: change handed on includes tip and service
    // From the company's record (EMPRESAS) and the cash box's (CAJAS).
    static PaymentRates of(const Record& company, const Record& cashBox);
};

// The kind totals (MONTO-...-LEC), indexed by kind 1..8.
struct KindTotals {
    Decimal byKind[9] = {};
    Decimal& operator[](int kind) { return byKind[kind]; }
    const Decimal& operator[](int kind) const { return byKind[kind]; }
};

// What a run leaves in an amount box: its text as it was, the local amount
// of a currency amount, or nothing (a payment cleared or refused).
struct BoxAfter {
    enum class Change { Kept, Shows, Cleared } change = Change::Kept;
    Decimal amount{0, 2};   // what it shows (Shows)
    bool operator==(const BoxAfter&) const = default;
};

struct PaymentFigures {
    KindTotals kinds;
    Decimal igtf{0, 2};                // MONTO-IGTF-LEC: IGTF of every payment
    Decimal recibido{0, 2}, vuelto{0, 2}, propina{0, 2};
    Decimal vueltoMasPropina{0, 2}, vueltoPropinaPorcentaje{0, 2};
    Decimal totalPagar{0, 2}, faltante{0, 2};
    Decimal montoVuelto{0, 2};         // MONTO-VUELTO-LEC handed to the table screen
    std::optional<Decimal> vr;         // reference value, when shown
    bool divisasShown = true;          // "Divisas 1:" and "Divisas 2:"
    std::optional<Decimal> divisas1, divisas2;   // currency equivalents, when computed
    int refusedSlot = 0;               // slot (1..) of a currency amount whose local amount does not fit
    std::vector<BoxAfter> boxes;       // per slot in use
};

// One run. `amounts` holds what the boxes of the slots in use read (box i
// at i - 1). The manual marks are consumed (false after the run).
PaymentFigures totalizarRecibido(Record& header, const PaymentDocument& doc, const std::vector<Decimal>& amounts,
                                 CurrencySlots& currency, const PaymentRates& rates);

} // namespace ludramek

/*
 * Turns the amounts in the payment boxes into the entries and totals of a document header and the
 * figures of the screen. Each amount goes through one loop that converts it, charges its IGTF and
 * adds it to its kind; settle then judges all of them together, and its verdict may undo what the
 * loop wrote for payments other than cash. Received, change and tip are therefore written only
 * after that. The header must already hold the total, the service charge and each slot's payment
 * form, which are read and not set here.
 */
#include "sales/payment_totals.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/money.h"
#include "sales/change_rule.h"
#include "sales/igtf.h"

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;

namespace {

const Decimal kZero(0, 2);

// The local amount of an amount confirmed in its currency (slot `i`), or
// nothing when the box holds a local amount.
std::optional<Decimal> typedInCurrency(const Decimal& a, int i, int kind, const CurrencySlots& currency,
                                       const PaymentRates& rates) {
    if (a.isZero()) return std::nullopt;
    // 20 in currency 1 at 36.50 becomes 730.00.
    if (currency.manual1 && currency.divisa1 == i && kind == kCurrency1Kind) return (a * rates.factor1).truncated(2);
    // 1000 in currency 2 with factors 36.50 and 4000.00 is 9.125, cut to 9.12. A zero second
    // factor gives 0.00 through value_or.
    if (currency.manual2 && currency.divisa2 == i)
        return Decimal::divide(a * rates.factor1, rates.factor2, 2, false).value_or(kZero);
    return std::nullopt;
}

} // namespace

const PaymentDocument& invoiceDocument() {
    // The pointers follow the member order of PaymentDocument; several share a type, so a swapped
    // pair would still compile.
    static const PaymentDocument d{&FT::def, &FT::PAGO, &FT::TOTAL, &FT::MONTO_PORCENTAJE, &FT::TOTAL_PAGOS,
                                   &FT::VUELTO, &FT::PROPINA, &FT::RIF_CLIENTE, &FT::MESA};
    return d;
}

const PaymentDocument& orderDocument() {
    static const PaymentDocument d{&PT::def, &PT::PAGO, &PT::TOTAL, &PT::MONTO_PORCENTAJE, &PT::TOTAL_PAGOS,
                                   &PT::VUELTO, &PT::PROPINA, &PT::RIF_CLIENTE, &PT::MESA};
    return d;
}

PaymentRates PaymentRates::of(const Record& e, const Record& cashBox) {
    PaymentRates r;
    r.factor1 = e.num(E::FACTOR_DIVISA_1);
    r.factor2 = e.num(E::FACTOR_DIVISA_2);
    r.valorReferencial = e.num(E::VALOR_REFERENCIAL);
    r.ajuste = e.num(E::AJUSTE_REFERENCIAL);
    r.usaValorReferencial = e.sw(E::USA_VALOR_REFERENCIAL) == 1;
    r.usaDivisa1 = e.sw(E::USA_DIVISA_1) == 1;
    r.preciosEnDivisa = e.sw(E::PRECIOS_EN_DIVISA) == 1;
    r.propinaPorcentaje = cashBox.sw(layout::CAJAS::PROPINA_PORCENTAJE) == 1;
    return r;
}

PaymentFigures totalizarRecibido(Record& header, const PaymentDocument& doc, const std::vector<Decimal>& amounts,
                                 CurrencySlots& currency, const PaymentRates& rates) {
    const layout::PaymentEntries& pe = *doc.entries;
    const Decimal total = header.num(*doc.total);
    PaymentFigures f;
    // Every entry is cleared, also those past the slots in use, so that no amount of an earlier
    // run stays in the header.
    for (int e = 0; e < layout::kPaymentEntries; ++e) {
        header.setNum(pe.MONTO[size_t(e)], kZero);
        header.setNum(pe.MONTO_IGTF[size_t(e)], kZero);
    }

    const int slots = std::min<int>(int(amounts.size()), layout::kPaymentEntries);
    f.boxes.resize(size_t(slots));
    std::vector<Tendered> paid;
    for (int i = 1; i <= slots; ++i) {
        const size_t e = size_t(i - 1);
        const int kind = header.sw(pe.TIPO[e]);
        Decimal a = amounts[e];
        if (const std::optional<Decimal> local = typedInCurrency(a, i, kind, currency, rates)) {
            if (fitsDigits(*local)) {
                a = *local;
                f.boxes[e] = {BoxAfter::Change::Shows, a};
            } else {
                // The refused payment goes on as 0.00, so it adds nothing to the kinds, the IGTF
                // or the received total. With two refusals refusedSlot names the later slot.
                a = kZero;
                f.boxes[e] = {BoxAfter::Change::Cleared};
                f.refusedSlot = i;
            }
        }
        if (chargesIgtf(header, pe, e) && !a.isZero()) {
            // The IGTF is taken on the local amount, so it has to follow the conversion: 730.00 at
            // 3 % is 21.90.
            const Decimal igtf = igtfOf(a, total, header.num(pe.PORCENTAJE_IGTF[e]));
            header.setNum(pe.MONTO_IGTF[e], igtf);
            f.igtf += igtf;
        }
        // KindTotals has no bounds check of its own; a kind outside 1..8 is left out of it but
        // still goes to settle and into the header.
        if (kind >= 1 && kind <= 8) f.kinds[kind] += a;
        paid.push_back({kind, a});
        header.setNum(pe.MONTO[e], a);
    }

    const Settlement settled = settle(paid, total, f.igtf, kDocumentPayment);
    if (settled.cashAlonePays) {
        // The other payments go, with their IGTF and their boxes.
        for (size_t e = 0; e < size_t(slots); ++e) {
            if (paid[e].kind == kCashKind) continue;
            header.setNum(pe.MONTO[e], kZero);
            header.setNum(pe.MONTO_IGTF[e], kZero);
            f.boxes[e] = {BoxAfter::Change::Cleared};
        }
        // Kept aside because the next line resets the cash kind as well.
        const Decimal cash = f.kinds[kCashKind];
        f.kinds = KindTotals{};
        f.kinds[kCashKind] = cash;
        f.igtf = kZero;
    }
    f.recibido = settled.received;
    f.vuelto = settled.change;
    f.propina = settled.tip;
    f.faltante = settled.missing;
    header.setNum(*doc.totalPagos, f.recibido);
    header.setNum(*doc.vuelto, f.vuelto);
    header.setNum(*doc.propina, f.propina);

    f.vueltoMasPropina = f.vuelto + f.propina;
    f.vueltoPropinaPorcentaje = f.vueltoMasPropina + header.num(*doc.montoPorcentaje);
    f.montoVuelto = rates.propinaPorcentaje ? f.vueltoPropinaPorcentaje : f.vuelto;
    f.totalPagar = total + f.igtf;
    const auto reference = [&](const Decimal& divisor) {
        // A negative adjustment can outweigh the quotient; the figure is shown without its sign.
        return convertedAmount(total, {.divisor = divisor, .adjustment = rates.ajuste}).abs();
    };
    if (rates.usaValorReferencial) f.vr = reference(rates.valorReferencial);
    // With both switches on, this value replaces the one above.
    if (rates.usaDivisa1) f.vr = reference(rates.factor1);
    f.divisasShown = rates.usaValorReferencial || rates.usaDivisa1;
    if (rates.preciosEnDivisa) {
        const Decimal d1 = f.kinds[kCurrency1Kind], d2 = f.kinds[kCurrency2Kind];
        f.divisas1 = d1.isZero() ? kZero : convertedAmount(d1, {.divisor = rates.factor1, .adjustment = rates.ajuste});
        f.divisas2 = d2.isZero() ? kZero
                                 : convertedAmount(d2, {.divisor = rates.factor1, .factor = rates.factor2,
                                                        .adjustment = rates.ajuste});
    }
    // The boxes now show local amounts. A mark left set would convert 730.00 again on the next
    // run, to 26,645.00.
    currency.manual1 = false;
    currency.manual2 = false;
    return f;
}

} // namespace ludramek

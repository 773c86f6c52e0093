/*
 * Turns the texts of the cash-count boxes into the amounts of a count record. Each denomination
 * row is multiplied out and added to the cash, then the extra amounts are added or subtracted, and
 * the foreign currency is converted last. Amounts that do not fit are set to zero and reported in
 * the result, while the rest of the count goes on.
 */
#include "forms/common/count_totals.h"

#include "data/layouts/conteodinero.h"
#include "data/money.h"
#include "forms/common/amount_text.h"

#include <algorithm>

namespace ludramek {

namespace C = layout::CONTEODINERO;

namespace {

// The row amount is worked out in 9 integer digits and 2 decimals.
constexpr int kRowAmountDigits = 9;

int integerDigits(const Field& f) { return f.length - f.decimals; }

} // namespace

// Callers index this with the values of Extra and with the positions of `adicionales`, so the
// three orders must agree.
const Field& extraField(int index) {
    static const Field* const fields[kExtras] = {&C::FONDO_FIJO, &C::DEBITOS, &C::CREDITOS, &C::BONOS,
                                                 &C::CHEQUES,    &C::OTROS,   &C::DIVISAS};
    return *fields[index];
}

Decimal countedAmount(std::string_view text) { return conversor(text, kCashScreenDigits); }

CountTotals totalizeCount(Record& conteo, const CountBoxes& boxes) {
    Record next = conteo;   // the count worked out whole before it replaces `conteo`
    Decimal efectivo(0, 2), total(0, 2);
    CountTotals out;
    // The shortest list sets the number of rows; record entries beyond it keep what they held.
    const size_t n = std::min({boxes.cantidades.size(), boxes.valores.size(), size_t(C::kEntries)});
    for (size_t k = 0; k < n; ++k) {
        const Field& quantity = C::DENOMINACION_CANTIDAD[k];
        const Field& value = C::DENOMINACION_VALOR[k];
        Decimal cantidad = countedAmount(boxes.cantidades[k]);
        Decimal monto = (cantidad * boxes.valores[k]).truncated(2);
        // A refused row stays in the list with zeros, so that `rows` keeps matching the boxes by
        // index.
        if (!fitsDigits(cantidad.truncated(0), integerDigits(quantity)) || !fitsDigits(monto, kRowAmountDigits)) {
            out.refusedRows.push_back(k);
            cantidad = monto = Decimal(0, 2);
        }
        out.rows.push_back(monto);
        efectivo += monto;
        // The amount used the decimals, the stored quantity drops them: "2,5" at 10.00 gives 25.00
        // with a quantity of 2.
        next.setNum(quantity, cantidad.truncated(0));
        next.setNum(value, boxes.valores[k].dropHighDigits(integerDigits(value)));
        next.setNum(C::DENOMINACION_MONTO[k], monto);
    }
    for (int i = 0; i < kExtras; ++i) {
        const Decimal amount = countedAmount(boxes.adicionales[size_t(i)]);
        next.setNum(extraField(i), amount);
        // The fixed fund comes off the cash: 500.00 counted, a fund of 100.00 and cheques of 50.00
        // leave 400.00 in cash and a total of 450.00. Divisas is left out here because it must be
        // converted first.
        if (i == int(Extra::FondoFijo))
            efectivo -= amount;
        else if (i != int(Extra::Divisas))
            total += amount;
    }
    const Decimal divisas = (next.num(C::DIVISAS) * boxes.factorDivisa1).truncated(2);
    if (fitsDigits(total + efectivo + divisas)) {
        total += divisas;
    } else {
        // Only the foreign currency is given up; the total is stored without it.
        next.setNum(C::DIVISAS, Decimal(0, 2));
        out.divisasRefused = true;
    }
    next.setNum(C::EFECTIVO, efectivo);
    next.setNum(C::TOTAL, total + efectivo);
    conteo = std::move(next);
    return out;
}

} // namespace ludramek

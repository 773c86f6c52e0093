#include "forms/common/count_totals.h"

#include "data/layouts/conteodinero.h"
#include "data/money.h"
#include "forms/common/amount_text.h"

#include <algorithm>

namespace ludramek {

namespace C = layout::CONTEODINERO;

const Field& extraField(int index) {
    static const Field* const fields[kExtras] = {&C::FONDO_FIJO, &C::DEBITOS, &C::CREDITOS, &C::BONOS,
                                                 &C::CHEQUES,    &C::OTROS,   &C::DIVISAS};
    return *fields[index];
}

Decimal countedAmount(std::string_view text) { return conversor(text, kCashScreenDigits); }

CountTotals totalizeCount(Record& conteo, const CountBoxes& boxes) {
    Decimal efectivo(0, 2), total(0, 2);
    CountTotals out;
    std::vector<Decimal>& rows = out.rows;
    const size_t n = std::min({boxes.cantidades.size(), boxes.valores.size(), size_t(C::kEntries)});
    for (size_t k = 0; k < n; ++k) {
        const Decimal cantidad = countedAmount(boxes.cantidades[k]);
        const Decimal monto = (cantidad * boxes.valores[k]).truncated(2);
        rows.push_back(monto);
        efectivo += monto;
        // The count keeps the quantity's last digits, as many as its field holds.
        const Field& quantity = C::DENOMINACION_CANTIDAD[k];
        conteo.setNum(quantity, cantidad.truncated(0).dropHighDigits(quantity.length - quantity.decimals));
        conteo.setNum(C::DENOMINACION_VALOR[k], boxes.valores[k]);
        conteo.setNum(C::DENOMINACION_MONTO[k], monto);
    }
    for (int i = 0; i < kExtras; ++i) {
        const Decimal amount = countedAmount(boxes.adicionales[size_t(i)]);
        conteo.setNum(extraField(i), amount);
        if (i == int(Extra::FondoFijo))
            efectivo -= amount;
        else if (i != int(Extra::Divisas))
            total += amount;
    }
    const Decimal divisas = (conteo.num(C::DIVISAS) * boxes.factorDivisa1).truncated(2);
    if (fitsDigits(total + efectivo + divisas)) {
        total += divisas;
    } else {
        conteo.setNum(C::DIVISAS, Decimal(0, 2));
        out.divisasRefused = true;
    }
    conteo.setNum(C::EFECTIVO, efectivo);
    conteo.setNum(C::TOTAL, total + efectivo);
    return out;
}

} // namespace ludramek

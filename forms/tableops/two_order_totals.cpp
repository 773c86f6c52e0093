/*
 * Accumulates line amounts by tax kind, then derives charge, tax and total from those sums and
 * stores them in the header record.
 */
#include "forms/tableops/two_order_totals.h"
#include "data/layouts/pedidos_t.h"
#include "data/record.h"
#include "sales/order_totals.h"

namespace ludramek {

namespace T = layout::PEDIDOS_T;

void LineSums::add(const Decimal& amount, const Decimal& rate) {
    subtotal = (subtotal + amount).dropHighDigits(9);
    Decimal& kind = rate > Decimal() ? taxable : exempt;
    kind = (kind + amount).dropHighDigits(9);
}

// With lines of 100.00 taxable and 50.00 exempt, 10 percent service and a rate of 16, the charge
// is 15.00, the VAT 16.00 and the total 181.00.
void setOrderAmounts(Record& header, const LineSums& sums, const ServiceRule& service, const Decimal& vatRate) {
    int percent = 0;
    Decimal charge = money(0);
    if (service.applies) {
        percent = service.tablePercent.isZero() ? service.cashBoxPercent : int(service.tablePercent.toInt());
        charge = serviceCharge(sums.subtotal, money(0), percent);
    }
    // A division that yields no value counts as zero VAT.
    const Decimal vat = Decimal::divide(sums.taxable * vatRate, Decimal::integer(100), 2, false).value_or(money(0));
    header.setNum(T::SUBTOTAL, sums.subtotal);
    header.setNum(T::BASE_IMPONIBLE, sums.taxable);
    header.setNum(T::MONTO_EXENTO, sums.exempt);
    header.setNum(T::PORCENTAJE_SERVICIO, percent);
    header.setNum(T::MONTO_PORCENTAJE, charge);
    header.setNum(T::MONTO_IVA, vat);
    header.setNum(T::TOTAL, (sums.subtotal + charge + vat).dropHighDigits(11));
}

} // namespace ludramek

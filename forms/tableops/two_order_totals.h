// The amounts of an order's header on the two-order screens, from the lines'
// stored amounts alone. Every line's amount goes into the subtotal, and into
// the taxable or the exempt sum by whether its VAT rate is above zero. The
// service charge is taken on the whole subtotal (lines whose text begins
// "* " included) at the table's whole percent, or the cash box's when the
// table's is 0,00, and is 0 (percentage 0) when the table carries none. The
// VAT is one rate on the taxable sum, whatever rates the lines carry. Both
// are cut to cents, never rounded; the total is not rounded either. Sums keep
// 9 integer digits, the total 11. No exchange factor, discount, surcharge or
// repricing enters: the order screen applies those when it next opens the
// order.
#pragma once
#include "data/decimal.h"

namespace ludramek {

class Record;

struct ServiceRule {
    bool applies = false;     // MESAS.APLICA-PORCENTAJE is 1
    Decimal tablePercent;     // MESAS.PORCENTAJE-SERVICIO; 0,00 takes the cash box's
    int cashBoxPercent = 0;   // CAJAS.PORCENTAJE-SERVICIO
};

struct LineSums {
    Decimal subtotal = money(0), taxable = money(0), exempt = money(0);
    void add(const Decimal& amount, const Decimal& rate);
};

// Sets SUBTOTAL, BASE-IMPONIBLE, MONTO-EXENTO, PORCENTAJE-SERVICIO,
// MONTO-PORCENTAJE, MONTO-IVA and TOTAL of the order header `header`
// (PEDIDOS-T) and no other field.
void setOrderAmounts(Record& header, const LineSums& sums, const ServiceRule& service, const Decimal& vatRate);

} // namespace ludramek

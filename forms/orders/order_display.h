// MOSTRARPEDIDO: lists the order of the screen's table (st.table) on the
// order screen and totals it through the order recomputation
// (sales/order_recompute.h), as one unit of work. A pass that wrote nothing
// says why and leaves the screen as it was.
//
// Afterwards st.header holds the header as written, and st.entry the count of
// listed lines (CONTADOR-RENGLONES), the last line (ULTIMO-RENGLON) and the
// last line of group class 0 (RENGLON-REPETIBLE). In the screen's state it
// clears the change shown, sets the decree's state from the lines under the
// decree and the customer's decree payment from the header; in the session
// it sets IVA-DECRETO-2602. It reads the company, cash box and tax rate
// records, and the screen's table and waiter. The screen's controls it fills, when the
// screen has them: ListViewPedido, lblSubtotal, lblIva, lblPorcentaje,
// lblTotal, lblVR and the caption of btnIva.
#pragma once
#include "data/decimal.h"
#include <string>

namespace ludramek {

class Runtime;
class Form;
struct OrderScreenState;

void mostrarPedido(Runtime& rt, Form& screen, OrderScreenState& st);
// The same pass inside a unit of work the caller opened and commits (the
// line entry's, the invoice's): it shows no message and returns why it
// wrote nothing ("" when it wrote); the caller then rolls its unit back
// and says so.
std::string mostrarPedidoInUnit(Runtime& rt, Form& screen, OrderScreenState& st);

// The caption btnIva shows for a rate: the number without trailing zeros
// ("16", "8", "12,5").
std::string rateCaption(const Decimal& rate);

} // namespace ludramek

// MOSTRARPEDIDO: lists the order of MESA-LECTURA on the order screen and
// totals it through the order recomputation (sales/order_recompute.h), as
// one unit of work. A pass that wrote nothing says why and leaves the
// screen as it was.
//
// Afterwards st.header holds the header as written, and st.entry the count of
// listed lines (CONTADOR-RENGLONES), the last line (ULTIMO-RENGLON) and the
// last line of group class 0 (RENGLON-REPETIBLE). Session items: it clears
// MONTO-VUELTO-LEC, sets IVA-DECRETO-2602 and
// ACTIVA-2602 from the lines under the decree and FORMA-PAGO-2602 from the
// header; it reads the company, cash box, table and tax rate records,
// MESA-LECTURA and MESONERO-LECTURA. The screen's controls it fills, when the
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

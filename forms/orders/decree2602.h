// The decree-2602 VAT rates of the order of the screen's table: each taxed line is
// rewritten with its new rate (all lines of one call as one unit of work) and
// IVA-DECRETO-2602 takes the rate last applied. Neither procedure recomputes
// the totals: the callers perform MOSTRARPEDIDO afterwards. An order subtotal
// (PEDIDOS-T.SUBTOTAL of st.header) up to MONTO-2602 takes TASA-2, above it
// TASA-3, in both procedures.
#pragma once

namespace ludramek {

class Runtime;
class Form;
struct Field;
struct Session;
struct OrderScreenState;
class Decimal;

// The decree rate an order subtotal selects: TASA-2 up to MONTO-2602
// (the limit itself included), TASA-3 above it.
const Field& decreeRateFor(const Session& s, const Decimal& subtotal);

// DECRETO2602: with the decree active for the order every taxed line gets the decree rate the
// subtotal selects; otherwise TASA-1.
void decreto2602(Runtime& rt, OrderScreenState& st);
// DECRETO2602MOSTRAR: the toggle; a line at TASA-1 goes to the decree rate,
// one at TASA-2 or TASA-3 back to TASA-1, any other rate stays.
void decreto2602Mostrar(Runtime& rt, OrderScreenState& st);
// btnIva Click: the toggle and the redisplay, only while the order has no
// customer fiscal id; the focus goes back to txtProducto.
void btnIvaClick(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek

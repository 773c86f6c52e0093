// SELECCIONARPRODUCTO: adds the product whose code stands in the PRODUCTOS
// area (st.entry.productos) to the order of the screen's table, then its associated
// product or its combo's components.
//
// Callers (the product box, the touch panel, the keypad, the repeat buttons)
// preset the code, and may preset the entry's quantity and VIENE-CON-ENTER;
// they learn the outcome from PRODUCTO-EXISTE, from the PRODUCTOS area and
// from the redisplayed order. Every refusal shows at most one message and
// returns at once, leaving the entry's quantity and service mark as they
// were; a run that reaches its end sets them back to 1.000 and no mark.
//
// A line, its combo components and the order header written again from all
// the table's lines are one unit of work: all of them or none ("Problemas
// al agregar en pedidos renglones!", or the listing's own message), and
// nothing follows a line that was not written. A line takes the clock's time of day
// as its key, or the next free hundredth after it when a line of the table
// already has that time. A chain of associated products stops at the first
// product already added in the chain.
#pragma once
#include "data/money.h"   // kAmountTooLarge, the message of an amount that does not fit

namespace ludramek {

class Runtime;
class Form;
struct OrderEntry;
struct OrderScreenState;

void seleccionarProducto(Runtime& rt, Form& screen, OrderScreenState& st);

// The quantity dialog for the next line: its quantity into the entry, and
// its service mark when given (a mark already set stays). False when the
// dialog adds no line.
bool askQuantity(Runtime& rt, OrderEntry& entry);

} // namespace ludramek

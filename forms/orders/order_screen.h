// The order screen FRMPEDIDOS: one table's order, taken under the table's
// lock. It shows the table, waiter, date and next document number, the touch
// panel of groups and products, the order list with its totals, the product
// box (typed codes, keypad, bar codes) and the command buttons, each with its
// function key and enable rule. It answers its call (OrderCall: the table,
// waiter and dining area it is given are its own while it is open) with the
// change of a payment made under it and the dining area a table operation
// left shown, closing back to its caller (at a quick-sale cash box the next
// sale starts on the open screen).
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

class Runtime;

std::unique_ptr<Form> makeOrderScreen();

// SALIR: leaving at a quick-sale cash box, where leaving the order screen
// ends the run: a user with USUARIOS.SALIR-PEDIDO confirms "Desea Salir del
// Sistema?", any other user needs a supervisor's "SALIR PEDIDO".
void salir(Runtime& rt, Form& screen);

} // namespace ludramek

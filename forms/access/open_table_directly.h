// Opening a table directly, without the floor map: the start form does it at
// a quick-sale cash box with the cash box's own table in MESA-LECTURA.
#pragma once

namespace ludramek {
class Runtime;

// Reads the table in MESA-LECTURA and opens the payment screen (unpaid
// document) or the order screen; returns when that screen has closed, or
// right after a refusal message.
void openTableDirectly(Runtime& rt);
}

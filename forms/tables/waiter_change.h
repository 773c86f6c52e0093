// The waiter change FRMCAMBIARMESONERO: gives the order on screen another
// waiter. Opened from the additional-options menu of the order screen
// (ORIGEN-OPCIONES "DESDE PEDIDOS"), it only hands the new waiter back in
// MESONERO-LECTURA; from anywhere else an accepted waiter opens the order
// screen like the waiter choice.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {
std::unique_ptr<Form> makeWaiterChangeForm();
}

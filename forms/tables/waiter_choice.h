// The waiter choice FRMESCOGERMESONERO: the waiter of a new order. The table
// screen opens it when the table asks for a waiter; an accepted waiter opens
// the order screen, and the choice closes when that screen returns.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {
std::unique_ptr<Form> makeWaiterChoiceForm();
}

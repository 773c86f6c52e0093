// FRMPANTALLACLIENTE ("Pantalla Cliente"): the customer-facing view of the
// open order of the table of its request: its lines (number, quantity, description,
// subtotal) and the header's subtotal, VAT, service charge and total as the
// order screen last stored them. It only reads, and refreshes every second.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

class FormRegistry;

std::unique_ptr<Form> makeCustomerDisplayForm();
void registerCustomerDisplayForm(FormRegistry& r);

} // namespace ludramek

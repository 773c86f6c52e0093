// The invoice button as the order screen calls it, and what the screen does
// afterwards.
#pragma once

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;

enum class InvoiceOutcome { Stay, Close, NextSale };
InvoiceOutcome invoiceOrder(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek

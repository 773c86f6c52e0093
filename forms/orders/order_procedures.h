// The invoice button as the order screen calls it, and what the screen does
// afterwards.
#pragma once
#include <string>

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;

// What the screen does next, and the invoice the press wrote ("" none):
// the screen closes or starts the next sale, the press's words standing
// until it ends (app/kept_work.h).
struct InvoiceOutcome {
    enum class Next { Stay, Close, NextSale } next = Next::Stay;
    std::string written;
};
InvoiceOutcome invoiceOrder(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek

// The change the floor map shows ("Vuelto Ult. Pago"): the change of the last
// payment, carried back through the answers of the screens a payment can be
// made from. (What a payment kept goes back with its press, not here:
// app/kept_work.h.)
#pragma once
#include "data/decimal.h"
#include <optional>

namespace ludramek {

struct ChangeShown {
    std::optional<Decimal> amount;   // nullopt: no payment changed it
    // What a later call answered, when it changed it.
    void after(const ChangeShown& later) {
        if (later.amount) amount = later.amount;
    }
};

} // namespace ludramek

// The change the floor map shows ("Vuelto Ult. Pago"): the change of the last
// payment, carried back through the answers of the screens a payment can be
// made from, with what the payments (and the invoices before them) kept, for
// the map drawn again after them.
#pragma once
#include "data/decimal.h"
#include <optional>
#include <string>

namespace ludramek {

struct ChangeShown {
    std::optional<Decimal> amount;   // nullopt: no payment changed it
    // What they kept ("La factura 0100000001 quedó grabada. El pago del
    // documento 0100000001 quedó grabado."): a store fault of the map drawn
    // again says so (forms/common/read_problem.h, KeptWork); "" none.
    std::string kept;
    // What a later call answered, when it changed it.
    void after(const ChangeShown& later) {
        if (later.amount) amount = later.amount;
        keptAlso(later.kept);
    }
    void keptAlso(const std::string& words) {
        if (!words.empty()) kept = kept.empty() ? words : kept + " " + words;
    }
};

} // namespace ludramek

// What a run of the kitchen pass (printing/kitchen/kitchen_pass.h) gets from
// the workstation: the ticket forms, the owed tickets at login and the
// kitchen step all build it here.
#pragma once
#include "data/record.h"
#include "printing/kitchen/kitchen_pass.h"
#include <string>

namespace ludramek {

class Runtime;

// The session items a kitchen run reads that a caller may give in place of
// the session's own (a pick-up runs an invoice of another cash box).
struct KitchenRunItems {
    const Record& reg07Par;  // the cash box's switches
    const Record& reg08Par;  // the table
    std::string referencia07;
    std::string tipoFactura;
    std::string mesaLectura;
    std::string cajaLectura;
};

// A run's workstation: the runtime's store, paths, clock, command runner and
// message box, the session's records and items but for `items`; a wait is
// told to the host on the top form.
kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenRunItems& items);

} // namespace ludramek

// What a run of the kitchen pass (printing/kitchen/kitchen_pass.h) gets from
// the workstation: the ticket forms, the owed tickets at login and the
// kitchen step all build it here.
#pragma once
#include "app/calls/kitchen.h"
#include "data/record.h"
#include "printing/kitchen/kitchen_pass.h"
#include <optional>
#include <string>

namespace ludramek {

class Runtime;

// What a kitchen run works on (a pick-up runs an invoice of another cash box).
struct KitchenRunItems {
    const Record& reg07Par;  // the cash box's switches
    const Record& reg08Par;  // the table
    std::string referencia07;
    std::string tipoFactura;
    std::string mesaLectura;
    std::string cajaLectura;
    // The removed line (voided-line rows; nullptr: none, a blank PEDIDOS-R
    // record) and who authorized it (unset: the run's USUARIO-QUE-AUTORIZA).
    const Record* removedLine = nullptr;
    std::optional<std::string> usuarioQueAutoriza;
    // Its order header as read before the removal (nullptr: read it now).
    const Record* removedLineHeader = nullptr;
    // Sent at a log-in, for another workstation (kitchen::KitchenEnv::owed).
    bool owed = false;
    // The run before it sent all of its slots (kitchen::KitchenEnv::sentBefore).
    bool sentBefore = false;
};

// A run's workstation: the runtime's store, paths, clock, command runner and
// message box, the run's company, user and date, and `items`; a wait is
// told to the host on the top form.
kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenRunItems& items);

// The run of a call of the kitchen ticket forms, for this workstation's cash
// box. The request must outlive the run.
kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenTicketsCall::Request& request);

} // namespace ludramek

// Sending the kitchen tickets that committed invoices still owe
// (printing/kitchen/owed_tickets.h), once per workstation start
// (forms/common/owed_pickup.h): a workstation killed between an invoice's
// commit and its tickets is started again before it takes another order.
// The invoices of the day and the day before are looked at. Each owed
// invoice is passed as right after its commit, through its own cash box and
// table: nothing when kitchen tickets are off (EMPRESAS.COMANDAS-ACTIVAS),
// when its cash box does not print them (CAJAS.IMPRIME-COMANDAS) or its
// table prints no documents (MESAS.NO-IMPRIME-DOCUMENTO), the cases in which
// its own pass printed nothing on purpose. A print that fails again says so,
// as in the pass.
#pragma once

namespace ludramek {

class OwedWait;
class Runtime;

// On a server an invoice whose table is found free waits, as owed orders
// do, for a workstation that may still be printing its tickets to come
// back (`wait`, forms/common/owed_wait.h); it then holds its printer's send
// lock, and the pass prints only what it left unsent.
void sendOwedKitchenTickets(Runtime& rt, OwedWait& wait);
void sendOwedKitchenTickets(Runtime& rt);

} // namespace ludramek

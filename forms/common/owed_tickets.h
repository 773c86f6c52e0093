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
//
// The workstation that wrote an invoice sends its tickets after the commit,
// however long its fiscal print, a question or a busy printer takes: its
// table's lock record names it as their sender (sales/table_lock.h). Such
// an invoice is passed here only once that workstation is gone
// (forms/common/owed_wait.h), and then under the table's lock, naming this
// workstation their sender instead; an invoice whose table's record names
// no sender of it is passed at once.
#pragma once

namespace ludramek {

class OwedWait;
class Runtime;

// `wait` looks at the invoices' senders (forms/common/owed_wait.h); the
// pass then prints only what they left unsent.
void sendOwedKitchenTickets(Runtime& rt, OwedWait& wait);
void sendOwedKitchenTickets(Runtime& rt);

} // namespace ludramek

// Sending the kitchen tickets that open orders still owe
// (printing/kitchen/owed_tickets.h) when a workstation starts: a workstation
// killed between an order line's commit and the send that would have
// followed (the order screen's send, pre-bill or close) leaves the line
// unsent. Each owed order is sent as the order screen's close sends it
// (sendKitchenTickets, through this workstation's cash box), under its
// table's lock, once the workstation that took the table last is gone
// (forms/common/owed_wait.h): while it stands, at work on the table or
// not, the lines are its own, and go out at the table's next send;
//  - a table another workstation holds is left without waiting;
//  - an order of zero total, and a take-away order while
//    EMPRESAS.IMPRIME-COMANDAS is not 1, are left: the close sends nothing
//    for them, their lines wait for the cashier's send or the invoice;
//  - a printer another workstation holds is waited for a moment only: its
//    lines stay owed, and the log-in says so and goes on.
// Each table is sent with its own code and MESAS record.
#pragma once

namespace ludramek {

class OwedWait;
class Runtime;

// `wait` looks at the workstations of the tables; it may have looked at
// some of them already (the log-in's owed invoices).
void sendOwedOrderTickets(Runtime& rt, OwedWait& wait);
void sendOwedOrderTickets(Runtime& rt);

} // namespace ludramek

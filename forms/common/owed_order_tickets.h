// Sending the kitchen tickets that open orders still owe
// (printing/kitchen/owed_tickets.h) when a workstation starts: a workstation
// killed between an order line's commit and the send that would have
// followed (the order screen's send, pre-bill or close) leaves the line
// unsent. Each owed order is sent as the order screen's close sends it
// (sendKitchenTickets, through this workstation's cash box), under its
// table's lock:
//  - a table another workstation holds is left without waiting: its screen
//    is open and sends its own lines when the cashier sends or leaves (on a
//    server, also a table whose workstation still stands there while its
//    lock session was ended: only a gone workstation's lines are owed);
//  - on a server, a table found free is sent only once a live workstation
//    would have taken it back (forms/common/owed_wait.h);
//  - an order of zero total, and a take-away order while
//    EMPRESAS.IMPRIME-COMANDAS is not 1, are left: the close sends nothing
//    for them, their lines wait for the cashier's send or the invoice.
// Each table is sent with its own code and MESAS record.
#pragma once

namespace ludramek {

class OwedWait;
class Runtime;

// `wait` waits for the workstations of the tables found free; it may have
// waited for some of them already (the log-in's owed invoices).
void sendOwedOrderTickets(Runtime& rt, OwedWait& wait);
void sendOwedOrderTickets(Runtime& rt);

} // namespace ludramek

// Kitchen tickets that committed invoices and open orders still owe. An
// invoice is written in one unit of work and its tickets printed after it;
// an order line is written in one unit of work and its ticket printed when
// the order screen sends (its send and pre-bill buttons, its close). A
// workstation killed (or a print that failed) in between leaves lines whose
// kitchen switch is 1 and whose printed flag of some slot on a kitchen
// printer is still 0. Those flags say which lines are owed: the pick-up runs
// the kitchen pass again, which prints only unsent lines, under each
// printer's send lock, so a line is never sent twice however many
// workstations pick up at once.
//
// Call findOwedInvoices, then for each invoice run the same ticket forms the
// invoice runs after its commit (secondTicketFormRuns), with the invoice's
// cash box and table standing in for the workstation's. Call findOwedOrders,
// then send each table's order as the order screen's close does, unless a
// live workstation holds the table.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "data/store.h"

#include <string>
#include <string_view>
#include <vector>

namespace ludramek::kitchen {

struct OwedInvoice {
    std::string documento;  // FACTURAS-T.DOCUMENTO: cash box (2 digits) and number
    std::string mesa;       // FACTURAS-T.MESA
};

// The days ("YYYYMMDD", both included) whose invoice lines a pick-up reads.
struct InvoiceDays {
    std::string first, last;
};
// The day before `today` and `today`: a workstation killed before midnight
// and started after it still finds what it left.
InvoiceDays pickUpDays(std::string_view today);

// The invoices with a line of `days` (FACTURAS-R.FECHA-2, one walk along
// that key), not annulled ("*") and of a total other than zero (those never
// get tickets), with a line pending in some slot on a kitchen printer 01 to
// 20; in document order.
ReadResult findOwedInvoices(Store& store, const InvoiceDays& days, std::vector<OwedInvoice>& out);

// The tables (PEDIDOS-T.MESA, full width) whose open order has a line
// pending in some slot on a kitchen printer 01 to 20 and a total other than
// zero (the close of the order screen sends nothing for a zero total); in
// table order. Whether the table is held, and its take-away switch, are the
// sender's to weigh.
ReadResult findOwedOrders(Store& store, std::vector<std::string>& out);

// Whether FRMIMPRIMIRCOMANDA2 runs after FRMIMPRIMIRCOMANDA: not under
// EMPRESAS.COMANDA-CUATRO-IMPRESORAS, nor at the client firm whose tickets
// all go through the first form.
bool secondTicketFormRuns(const Record& empresa);

} // namespace ludramek::kitchen

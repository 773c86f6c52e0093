// Kitchen tickets a committed invoice still owes. An invoice is written in
// one unit of work and its tickets printed after it; a workstation killed
// (or a print that failed) in between leaves lines whose kitchen switch is
// 1 and whose printed flag of some slot is still 0. Those flags say which
// lines are owed: the pick-up runs the invoice's kitchen pass again, which
// prints only unsent lines, under each printer's send lock, so a line is
// never sent twice however many workstations pick up at once.
//
// Call findOwedInvoices, then for each invoice run the same ticket forms the
// invoice runs after its commit (secondTicketFormRuns), with the invoice's
// cash box and table standing in for the workstation's.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "data/store.h"

#include <string>
#include <vector>

namespace ludramek::kitchen {

struct OwedInvoice {
    std::string documento;  // FACTURAS-T.DOCUMENTO: cash box (2 digits) and number
    std::string mesa;       // FACTURAS-T.MESA
};

// The invoices of the current period, not annulled ("*") and of a total
// other than zero (those never get tickets), with a line pending in some
// slot on a kitchen printer 01 to 20; in document order.
ReadResult findOwedInvoices(Store& store, std::vector<OwedInvoice>& out);

// Whether FRMIMPRIMIRCOMANDA2 runs after FRMIMPRIMIRCOMANDA: not under
// EMPRESAS.COMANDA-CUATRO-IMPRESORAS, nor at the client firm whose tickets
// all go through the first form.
bool secondTicketFormRuns(const Record& empresa);

} // namespace ludramek::kitchen

// Reopening a table whose invoice is not yet paid: the invoice's lines and
// header go back to the table's open order, the stock it took comes back, the
// invoice is annulled (status "A") and, once all of it has landed, a credit
// note of it is printed.
//
// The records change in one unit of work while this workstation holds the
// table's BLOQUEO record ("Mesa bloqueada por otra estación!" when another
// has it): the invoice is read again, held, and must still be unpaid; a table
// that has an open order is refused ("Mesa tiene un pedido abierto!"). Each
// invoice line becomes an order line (its number, time key, prices, VAT rate
// and kitchen printed flags as invoiced); the product's own stock gets the
// sold quantity back (EMPRESAS.EXISTENCIA-EN-PRODUCTOS 1, the third decimal
// cut toward zero), and with the recipe movements switched on every movement
// of the invoice is marked "A" and its quantity returned to its inventory
// item. An inventory item no longer on file gives nothing back and is told
// in the notices; a product no longer on file is passed over in silence.
// On any failure nothing has changed. The credit note is the caller's to
// print.
#pragma once
#include "sales/stock_return.h"
#include <string>

namespace ludramek {

class Store;
struct Station;

struct ReopenResult {
    bool reopened = false;
    std::string message;   // why nothing changed
    StockNotices notices;  // what the reopening could not give back, in the order met
    // The commit met a lost server: whether it landed only the invoice's
    // state tells, once the server is back.
    bool mayHaveLanded = false;
};

// Reopens invoice `document` of table `tableCode` (20 characters); the
// station's company and cash box switch the stock's return.
ReopenResult reopenInvoice(Store& store, const Station& station, const std::string& tableCode,
                           const std::string& document);

} // namespace ludramek

// The records of a new invoice, built from the open order: one FACTURAS-R
// line per PEDIDOS-R line and the FACTURAS-T header from PEDIDOS-T. Each
// starts cleared (blanks, zeros, cleared payment entries); every number is
// written unsigned.
#pragma once
#include "data/record.h"
#include <string>
#include <string_view>

namespace ludramek {

struct Station;

// What an invoice takes from the moment and the road it was made on.
struct InvoiceStamp {
    std::string documento;   // cash box (2) + counter (8)
    std::string fecha;       // YYYYMMDD, one clock reading for the whole invoice
    std::string hora;        // HHMMSSCC, the same reading
    bool paid = false;       // the payment came first: status "C"
};

// The invoice line of an order line: the order line's bytes 72 to 208 and
// 217 to 272 at 41 bytes further on, the key fields and their copies.
Record invoiceLine(const Record& orderLine, const InvoiceStamp& stamp);

// The order line an invoice line came from, as far as the invoice keeps it
// (reopening a table): the same carried bytes back, its table, time key,
// number and product; the main-line time is zero.
Record orderLineOf(const Record& invoiceLine);

// The invoice header of an order header. A paid invoice carries the order's
// payments and the cashier's key (REG-USR-PAR); an unpaid one neither.
Record invoiceHeader(const Record& orderHeader, const Station& s, const InvoiceStamp& stamp);

} // namespace ludramek

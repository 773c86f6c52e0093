// FACTURAR: turns the open order of the station's table into an invoice,
// as one unit of work: the cash box's document number (the counter held
// from its read to its rewrite), an invoice line per order line, their
// stock movements and PRODUCTOS stock, the invoice header, the order
// deleted, the table's time lock, and any grouping or decree rewrite of the
// order, land together or not at all. Nothing is shown here: the caller
// shows the outcome's message.
#pragma once
#include "data/record.h"
#include <functional>
#include <string>
#include <string_view>

namespace ludramek {

class Clock;
class Store;
struct Station;

// The road the invoice button took: the payment first (the invoice is
// written paid, "C", with the order's payments and the cashier) or the
// invoice first (unpaid, " ").
enum class InvoiceRoad { InvoiceFirst, PaymentFirst };

// The order screen's own steps that run inside the invoice's unit of work
// before the lines are read. Each returns "" when done or the message of its
// failure (it shows nothing itself). Grouping runs when CAJAS.AGRUPA-AL-
// FACTURAR is 1, the decree when EMPRESAS.DECRETO-2602 is 1; when either
// ran, the header's amounts are recomputed from the lines. A step left
// empty is skipped.
struct OrderSteps {
    std::function<std::string()> groupLines;       // AGRUPARRENGLONES
    std::function<std::string()> applyDecree;      // DECRETO2602
    std::function<std::string()> recomputeHeader;  // the header write of the order recomputation
    // Once the invoice has its number: the table's lock record names the
    // invoice whose kitchen tickets this workstation sends after the commit
    // (sales/table_lock.h nameKitchenSender), so that no other workstation
    // takes them for owed while it is at work on them.
    std::function<std::string(std::string_view documento)> nameKitchenSender;
};

struct InvoicingResult {
    bool written = false;
    std::string message;     // why the invoice was not written, and what was kept (empty when written)
    Record header;           // FACTURAS-T as written
    std::string documento() const;
    int movements = 0;       // OPERACIONES records written
    std::string fecha;       // the invoice's date YYYYMMDD (empty when not written)
};

// One clock reading dates the invoice's lines, movements, header and time
// lock. A record held by another workstation is waited for (the unit is
// rolled back and tried again) up to `patienceMs`.
InvoicingResult invoiceOrder(Store& store, const Station& station, const Clock& clock, InvoiceRoad road,
                             const OrderSteps& steps = {}, int patienceMs = 10000);

} // namespace ludramek

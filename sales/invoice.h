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

namespace ludramek {

class Clock;
class Store;
struct Station;

// The road the invoice button took: the payment first (the invoice is
// written paid, "C", with the order's payments and the cashier) or the
// invoice first (unpaid, " ").
enum class InvoiceRoad { InvoiceFirst, PaymentFirst };

// What the same press of the invoice button stored before the invoice began,
// each in a unit of its own: the customer dialog's customer (CLIENTES and
// the order's RIF-CLIENTE and FORMA-PAGO-2602), and on the road that pays
// first the order's payment. An invoice that fails then says what stayed
// instead of "No se cambió nada.".
struct StoredBefore {
    bool customer = false;
    bool payment = false;
    bool any() const { return customer || payment; }
};
// What a press that wrote no invoice kept, told after the cause: "No se
// cambió nada. La factura no fue grabada.", or what was stored before.
std::string invoiceNotWrittenKept(StoredBefore stored);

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
                             StoredBefore stored, const OrderSteps& steps = {}, int patienceMs = 10000);

} // namespace ludramek

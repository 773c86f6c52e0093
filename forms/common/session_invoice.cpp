/*
 * Turns the session and table into the station invoiceOrder works for, and brings the invoice's
 * date back into the session.
 */
#include "forms/common/session_invoice.h"
#include "app/calls/table_in_use.h"
#include "app/session.h"
#include "forms/common/station_of.h"

namespace ludramek {

InvoicingResult facturar(Store& store, Session& s, const TableInUse& table, const Clock& clock, InvoiceRoad road,
                         const OrderSteps& steps, int patienceMs) {
    InvoicingResult out = invoiceOrder(store, stationOf(s, table), clock, road, steps, patienceMs);
    // Without a written invoice the session keeps its date; the caller gets the result either way.
    if (out.written) s.fechaSistema = out.fecha;
    return out;
}

std::string invoiceKeptWords(std::string_view documento) {
    return "La factura " + std::string(documento) + " quedó grabada.";
}

} // namespace ludramek

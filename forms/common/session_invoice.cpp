#include "forms/common/session_invoice.h"
#include "app/calls/table_in_use.h"
#include "app/session.h"
#include "forms/common/station_of.h"

namespace ludramek {

namespace {

InvoicingResult invoiced(Store& store, Session& s, const Station& station, const Clock& clock, InvoiceRoad road,
                         const OrderSteps& steps, int patienceMs) {
    InvoicingResult out = invoiceOrder(store, station, clock, road, steps, patienceMs);
    if (out.written) s.fechaSistema = out.fecha;
    return out;
}

} // namespace

InvoicingResult facturar(Store& store, Session& s, const TableInUse& table, const Clock& clock, InvoiceRoad road,
                         const OrderSteps& steps, int patienceMs) {
    return invoiced(store, s, stationOf(s, table), clock, road, steps, patienceMs);
}

InvoicingResult facturar(Store& store, Session& s, const Clock& clock, InvoiceRoad road, const OrderSteps& steps,
                         int patienceMs) {
    return invoiced(store, s, stationOf(s), clock, road, steps, patienceMs);
}

} // namespace ludramek

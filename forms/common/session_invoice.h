// FACTURAR for a session: the invoice of the open order of a table
// (sales/invoice.h) for the session's workstation; when written,
// FECHA-SISTEMA takes the invoice's date. Nothing is shown here: the caller
// shows the outcome's message.
#pragma once
#include "sales/invoice.h"

namespace ludramek {

struct Session;
struct TableInUse;

InvoicingResult facturar(Store& store, Session& s, const TableInUse& table, const Clock& clock, InvoiceRoad road,
                         StoredBefore stored, const OrderSteps& steps = {}, int patienceMs = 10000);

} // namespace ludramek

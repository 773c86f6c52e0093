// FACTURAR for a session: the invoice of the open order of MESA-LECTURA
// (sales/invoice.h) for the session's workstation; when written,
// FECHA-SISTEMA takes the invoice's date. Nothing is shown here: the caller
// shows the outcome's message.
#pragma once
#include "sales/invoice.h"

namespace ludramek {

struct Session;

InvoicingResult facturar(Store& store, Session& s, const Clock& clock, InvoiceRoad road,
                        const OrderSteps& steps = {}, int patienceMs = 10000);

} // namespace ludramek

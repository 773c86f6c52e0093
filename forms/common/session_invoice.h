// FACTURAR for a session: the invoice of the open order of a table
// (sales/invoice.h) for the session's workstation; when written,
// FECHA-SISTEMA takes the invoice's date. Nothing is shown here: the caller
// shows the outcome's message.
#pragma once
#include "sales/invoice.h"

#include <string>
#include <string_view>

namespace ludramek {

struct Session;
struct TableInUse;

InvoicingResult facturar(Store& store, Session& s, const TableInUse& table, const Clock& clock, InvoiceRoad road,
                         const OrderSteps& steps = {}, int patienceMs = 10000);

// What the press that wrote an invoice has kept (Runtime::keep), told by
// what follows it (its printing, its kitchen tickets, the payment, the
// order screen closing) when a store fault stops them: "La factura
// 0100000120 quedó grabada."
std::string invoiceKeptWords(std::string_view documento);

} // namespace ludramek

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

// What the screens that follow a written invoice (its printing, its
// kitchen tickets, the order screen closing) say it kept when a store fault
// stops them (forms/common/read_problem.h, KeptWork): "La factura
// 0100000120 quedó grabada."
std::string invoiceKeptWords(std::string_view documento);

} // namespace ludramek

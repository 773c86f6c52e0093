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
// item. On any failure nothing has changed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

struct ReopenResult {
    bool reopened = false;
    std::string message;   // why nothing changed
};

// Reopens invoice `document` of table `tableCode` (20 characters).
ReopenResult reopenInvoice(Runtime& rt, const std::string& tableCode, const std::string& document);

// The printing form of a credit note for a 20-character printer model (the
// whole field compared); nullopt for a model that prints none ("<NINGUNA>"
// among them). The interface models "THHKA" and "TFHKA" print credit notes on
// the DT 230 form.
std::optional<std::string> creditNoteForm(std::string_view model20);

// REVISADONDEIMPRIME for the cash box that issued `document` (its first two
// characters): its printer's record into the shared IMPRESORAS area. False
// (after a message) when the cash box or the printer is missing.
bool issuingPrinter(Runtime& rt, const std::string& document);

// After a reopen: unless the workstation's cash box reopens without credit
// notes (CAJAS.REABRE-SIN-NOTA-CREDITO 1), the credit note of `document` is
// printed through the printer of the cash box that issued it (TIPO-FISCAL
// "2", REFERENCIA-07 the document).
void printCreditNote(Runtime& rt, const std::string& document);

} // namespace ludramek

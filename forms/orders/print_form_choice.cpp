/*
 * Finds the printing program for the printer's model in the shared model table and calls it, as a
 * fiscal print or as an ordinary document print.
 */
#include "forms/orders/print_form_choice.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"

namespace ludramek {

bool imprimirFactura(Runtime& rt, const Record& printer, std::string_view document, const Record& table) {
    const Session& s = rt.session();
    const std::string_view model = printer.text(layout::IMPRESORAS::MODELO);
    // The cash box's switch also takes part in the choice and counts as on only at exactly 1.
    const auto form = printingFormFor(model, s.reg07Par.sw(layout::CAJAS::IMPRESION_DISENADOR) == 1);
    if (!form) {
        rt.message("Modelo de impresora \"" + cp1252ToUtf8(trimRight(model)) +
                       "\" no tiene formato de impresión: documento " + std::string(trimRight(document)) +
                       " no fue impreso!",
                   "Ludramek", MsgIcon::Exclamation);
        return false;
    }
    // Only the document call is handed the printer record; the fiscal call gets the invoice kind
    // instead.
    if (form->fiscal)
        rt.call<FiscalPrintCall>(form->program,
                                 {.document = document, .kind = FiscalPrintCall::FiscalKind::Invoice, .table = table});
    else
        rt.call<DocumentPrintCall>(form->program, {.document = document,
                                                   .format = DocumentPrintCall::DocumentFormat::OwnBox,
                                                   .table = table,
                                                   .printer = printer});
    // True means a form was called; no result of the call is looked at.
    return true;
}

} // namespace ludramek

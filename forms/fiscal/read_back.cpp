/*
 * Turns the printer's status answer into three fields of one stored invoice. The commands and the
 * parsing come first, so a credit note or a missing answer returns before the store is touched.
 * After that the record is read, changed and rewritten on one open connection, and each return
 * closes it first.
 */
#include "forms/fiscal/read_back.h"

#include "app/runtime.h"
#include "data/layouts/facturas_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "forms/common/read_problem.h"
#include "forms/fiscal/fiscal_interface.h"
#include "printing/fiscal/fiscal_status.h"

namespace ludramek {

namespace {

namespace F = printing::fiscal;
namespace T = layout::FACTURAS_T;

constexpr std::string_view kRewriteFailed = "Problemas al actualizar datos fiscales en facturas títulos!";

} // namespace

ReadBack readBackFiscalNumbers(Runtime& rt, std::string_view referencia, bool creditNote, const FileDef& headers) {
    // Command results are not looked at here; a failed run shows only through what the status file
    // then holds.
    for (const InterfaceCall& c : readBackCalls()) runCall(rt, c);
    if (creditNote) return ReadBack::CreditNote;
    const std::string documento(referencia);
    const auto file = rt.paths().resolve(F::kStatusFile);
    const auto answer = file ? F::readStatusAnswer(*file).numbers : std::nullopt;
    if (!answer) {
        rt.message("La impresora fiscal no devolvió su estado (" + std::string(F::kStatusFile) +
                   "): el número fiscal del documento " + documento + " no fue actualizado!");
        return ReadBack::NoAnswer;
    }
    const F::FiscalNumbers& numbers = *answer;

    auto invoices = rt.store().connect(headers);
    invoices->open(OpenMode::InputOutput);
    Record invoice(headers);
    // The key must be set before readRecord, which finds the invoice by it.
    invoice.setText(T::DOCUMENTO, documento);
    // What a store fault leaves: the document printed, its number not stored.
    rt.keep("El documento " + documento + " quedó impreso.");
    const std::string ownPart = nothingKept("Su número fiscal no fue actualizado.");
    const ReadResult r = readRecord(*invoices, invoice);
    if (!r.found()) {
        invoices->close();
        // A missing invoice is returned without a message here, so the message below tells only a
        // lock or a failed read.
        if (r.outcome == ReadOutcome::NotFound) return ReadBack::NoDocument;
        rt.message(r.outcome == ReadOutcome::Locked
                       ? "Documento " + documento + " está en uso en otra estación: su número fiscal no fue actualizado!"
                       : failedReadMessage(r, ownPart));
        return ReadBack::NotStored;
    }
    invoice.setText(T::NUMERO_FISCAL, numbers.numero);
    invoice.setText(T::SERIAL_FISCAL, numbers.serial);
    invoice.setText(T::CONTADOR_FISCAL, numbers.contador);
    invoice.setText(T::FISCAL_RESERVA, "");
    invoices->rewrite(invoice);
    if (!invoices->ok()) {
        // The message takes its cause from the file object, so it is built before the close.
        rt.message(failureMessage(*invoices, std::string(kRewriteFailed), ownPart));
        invoices->close();
        return ReadBack::NotStored;
    }
    invoices->close();
    return ReadBack::Stored;
}

} // namespace ludramek

/*
 * Turns a printer code from its various sources into a three-digit key and reads that printer's
 * record, giving a blank record with the "<NINGUNA>" model when there is none. The Store functions
 * return their read result without telling anyone; those taking a Runtime report faults or
 * messages on top of them. For an invoice the reading and the telling are two calls, so the caller
 * can read before it writes and tell afterwards.
 */
#include "forms/common/printer_lookup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/common/read_problem.h"
#include <string>

namespace ludramek {

namespace P = layout::IMPRESORAS;
namespace C = layout::CAJAS;

namespace {

// A printer code as the key holds it: three digits, blanks read as zeros.
std::string printerKey(std::string_view code) {
    // At most three characters are taken, so 3 - key.size() cannot go below zero. A short code is
    // filled on the left and blanks become zeros where they stand: "7" gives "007", but "7  "
    // gives "700".
    std::string key(code.substr(0, 3));
    key.insert(0, 3 - key.size(), '0');
    for (char& ch : key)
        if (ch == ' ') ch = '0';
    return key;
}

} // namespace

PrinterLookup lookUpPrinter(Store& store, std::string_view code3) {
    const std::string key = printerKey(code3);
    PrinterLookup out;
    out.printer.setText(P::IMPRESORA, key);

    // Input only: no hold is taken, and one held elsewhere is read all the same.
    out.read = readRecord(store, out.printer);
    // Covers a failed read as well as a missing printer; the caller tells them apart by `read`.
    if (!out.read.found()) {
        // Clearing removes whatever the record held, the key included, so the key has to be set
        // again.
        out.printer.clear();
        out.printer.setText(P::IMPRESORA, key);
        out.printer.setText(P::MODELO, kNoPrinterModel);
    }
    return out;
}

ReadResult closeReportsBox(Store& store, const Record& chosen, Record& serves) {
    serves = chosen;
    // A box that names itself is its own answer, and no file is read.
    if (chosen.text(C::SERIE) == chosen.text(C::CAJA)) return {};
    Record serie(C::def);
    serie.setText(C::CAJA, chosen.text(C::SERIE));
    // `serves` already holds the chosen box, so a missing or unreadable second box leaves it
    // valid; the returned read tells a fault from a plain absence.
    const ReadResult read = readRecord(store, serie).missingAsEmpty();
    if (read.found()) serves = serie;
    return read;
}

std::string closeReportsPrinter(const Record& serves) {
    // Drops the first digit: "002" gives "02", which lookUpClosePrinter turns back into "002",
    // whereas "105" gives "05" and so leads to "005".
    return std::string(serves.text(C::IMPRESORA).substr(1, 2));
}

PrinterLookup lookUpPrinter(Runtime& rt, std::string_view code3) {
    PrinterLookup out = lookUpPrinter(rt.store(), code3);
    // The fault is told but does not stop the call: the caller still gets the blank "<NINGUNA>"
    // record.
    readFailed(rt, out.read.missingAsEmpty());
    return out;
}

PrinterLookup lookUpCashBoxPrinter(Runtime& rt) { return lookUpPrinter(rt, rt.session().reg07Par.text(C::IMPRESORA)); }

PrinterLookup lookUpClosePrinter(Runtime& rt, std::string_view code2) {
    return lookUpPrinter(rt, "0" + std::string(code2));
}

std::optional<PrinterLookup> lookUpListedPrinter(Runtime& rt, const Record* cajas) {
    PrinterLookup out = lookUpPrinter(rt.store(), cajas ? cajas->text(C::IMPRESORA) : std::string_view("000"));
    if (readFailed(rt, out.read.missingAsEmpty())) return std::nullopt;
    return out;
}

InvoicePrinter readInvoicePrinter(Store& store, std::string_view documentNumber) {
    Record caja(C::def);
    // The first two characters name the issuing cash box: "0300001234" reads box "03".
    caja.setText(C::CAJA, documentNumber.substr(0, 2));

    InvoicePrinter out;
    const ReadResult read = readRecord(store, caja).missingAsEmpty();
    if (read.failed()) {
        out.read = read;
        return out;
    }
    out.cashBoxFound = read.found();
    std::string printer = "000";
    if (read.found()) {
        printer = std::string(caja.text(C::IMPRESORA));
        out.asksCustomerData = caja.sw(C::PIDE_DATOS_CLIENTE) == 1;
    }
    out.lookup = lookUpPrinter(store, printer);
    // A missing printer is a valid outcome and goes on to `looked`; a read fault stops here, with
    // its result copied where the caller checks it.
    if (out.lookup.read.missingAsEmpty().failed()) {
        out.read = out.lookup.read.missingAsEmpty();
        return out;
    }
    out.looked = true;
    return out;
}

void tellInvoicePrinter(Runtime& rt, const InvoicePrinter& printer) {
    // Without this, a cash box that could not be read would be told as one that does not exist.
    if (!printer.looked) return;
    if (!printer.cashBoxFound)
        rt.message("Caja no existe al buscar impresora para generar factura!", "Ludramek", MsgIcon::Stop);
    // Not an else: a missing cash box looks up "000", and when that printer is missing too both
    // messages appear, one after the other.
    if (!printer.lookup.found())
        rt.message("Impresora no existe al buscar impresora para generar factura!", "Ludramek", MsgIcon::Stop);
}

} // namespace ludramek

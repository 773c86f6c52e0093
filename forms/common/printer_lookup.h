// REVISADONDEIMPRIME: finds the printer a document or report goes to and
// gives its IMPRESORAS record, so that the caller can choose the printing
// form by IMPRESORAS.MODELO and the printing form can use the record's
// command parts.
//
// A printer code that names no record gives a blank record with
// IMPRESORAS.IMPRESORA set to the code looked for and IMPRESORAS.MODELO set to
// "<NINGUNA>" (a plain printer); its command parts are blank, so the plain
// printing forms refuse it with their "invalid printer commands" message
// instead of printing on a printer looked up earlier.
//
// The look-up only reads: the printer file is opened for input, takes no hold
// on the record and is never refused by another workstation's hold; it is
// closed again before the function returns.
#pragma once
#include "data/layouts/impresoras.h"
#include "data/record.h"
#include "data/record_read.h"
#include <optional>
#include <string_view>

namespace ludramek {

class Runtime;
class Store;

// "<NINGUNA>" followed by eleven blanks: the model of a printer that does not exist.
inline constexpr std::string_view kNoPrinterModel = "<NINGUNA>           ";

// A printer looked up: the read, and the printer's record (the blank
// "<NINGUNA>" record when it does not exist or cannot be read).
struct PrinterLookup {
    ReadResult read;
    Record printer{layout::IMPRESORAS::def};
    bool found() const { return read.found(); }
};

// The common core: reads printer `code3` (three digits); no message.
PrinterLookup lookUpPrinter(Store& store, std::string_view code3);
// The same; a file that cannot be read is reported ("Problemas al leer
// IMPRESORAS: archivo dañado").
PrinterLookup lookUpPrinter(Runtime& rt, std::string_view code3);
// Workstation printer: CAJAS.IMPRESORA of REG-07-PAR.
PrinterLookup lookUpCashBoxPrinter(Runtime& rt);
// Close printer: "0" + the close screen's printer code (close-report
// printers are 000 to 099).
PrinterLookup lookUpClosePrinter(Runtime& rt, std::string_view code2);
// The cash box whose printer serves the close reports of cash box `chosen`
// (its CAJAS record as read): the box its CAJAS.SERIE names when that is
// another box with a record, else `chosen` itself; `serves` gets its record.
// Positions 2-3 of its CAJAS.IMPRESORA are IMPRESORA-PARA-CORTESXZ
// (closeReportsPrinter).
ReadResult closeReportsBox(Store& store, const Record& chosen, Record& serves);
// IMPRESORA-PARA-CORTESXZ of the box `serves` that closeReportsBox found.
std::string closeReportsPrinter(const Record& serves);

// Listed cash box's printer: CAJAS.IMPRESORA of `cajas`; nullptr looks up
// "000". nullopt when the read failed: told, a store fault with "No se
// cambió nada." (its callers read it before they change anything).
std::optional<PrinterLookup> lookUpListedPrinter(Runtime& rt, const Record* cajas);

// The printer of the cash box that issued a document (a generated invoice,
// the invoice a credit note annuls): reads the CAJAS record of the cash box
// named by the first two characters of `documentNumber` and looks up its
// CAJAS.IMPRESORA ("000" for a missing cash box); asksCustomerData is its
// CAJAS.PIDE-DATOS-CLIENTE. A cash box or printer that cannot be read looks
// up nothing (`looked` false, `read` the failure). No message: the step
// reads it before it writes the invoice, and tells afterwards
// (tellInvoicePrinter) "Caja no existe al buscar impresora para generar
// factura!" for a missing cash box and "Impresora no existe al buscar
// impresora para generar factura!" for a missing printer.
struct InvoicePrinter {
    PrinterLookup lookup;
    bool looked = false;
    bool asksCustomerData = false;
    bool cashBoxFound = false;
    ReadResult read;   // the read that failed; not failed() otherwise
};
InvoicePrinter readInvoicePrinter(Store& store, std::string_view documentNumber);
void tellInvoicePrinter(Runtime& rt, const InvoicePrinter& printer);

} // namespace ludramek

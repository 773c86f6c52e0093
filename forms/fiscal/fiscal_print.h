// The print procedure of every fiscal printing form (frmImprimirBixolon,
// frmImprimirPP9, frmImprimirDT230, frmImprimirEpson, frmImprimirBmc,
// frmImprimirBematech): one procedure, the family's row deciding the rest
// (printing/fiscal/fiscal_family.h).
//
// The caller gives the document and whether it is an invoice or a credit
// note; the form shows the document's number, prints it in its opening
// event and closes itself.
//
// In order: the document's cash box (missing or deactivated: "Caja no
// existe!"; no printing: "Caja tiene en configuración no imprime
// documento!"), the current table's switch ("Mesa tiene en configuración no
// imprime documento!"), the template set of the family's code (a missing
// template file refuses the document), the cash box's printer (missing or
// deactivated: a message, and the document is printed with a blank printer
// record, no control sequences), the document ("Documento no existe!"), the
// field table, the sizes ("Tamaños del documento inválidos!") and the copies
// ("Nro. de copias es Cero (0)!"). Only then are the files written, whole,
// and handed to the interface program; the read-back follows where the row
// and this workstation's cash box ask for it. A refused document writes no
// file, runs nothing and leaves an earlier file of the same name as it was.
//
// Each family has two forms over one procedure: the form of the row's name
// prints a document of the open period (FACTURAS-T / FACTURAS-R), its
// history twin, the same name with "H" appended (frmImprimirDT230H), prints
// a document that the Z close moved to HISTORICO-T / HISTORICO-R, and its
// read-back stores the numbers there.
//
// Settings come from the document's cash box (the first two digits of its
// number), whatever workstation prints; only the read-back switch and the
// zero-price skip options are this workstation's (REG-07-PAR), and the table
// switch is the one of the table the caller gives.
#pragma once
#include "forms/common/fiscal_form_names.h"
#include "app/calls/fiscal.h"
#include "app/form.h"
#include "printing/fiscal/fiscal_family.h"
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

// How a print ended. Failed: a record it needs could not be read or its
// file not written (the cause told): the document may print later.
enum class FiscalPrint { Refused, Failed, Written, Sent };

FiscalPrint imprimirFiscal(Runtime& rt, const printing::fiscal::FamilyRow& row,
                           const FiscalPrintCall::Request& request, FiscalSource source);

class FiscalPrintForm : public Called<FiscalPrintCall> {
public:
    FiscalPrintForm(const printing::fiscal::FamilyRow& row, FiscalSource source);

private:
    const printing::fiscal::FamilyRow& row_;
    FiscalSource source_;
};

} // namespace ludramek

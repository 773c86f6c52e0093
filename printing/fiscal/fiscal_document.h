// The fiscal command file (and, where the family has one, the payments file)
// of one document: the template set expanded with the field table, copy
// after copy (IMPRIMIR-COPIA of every family).
//
// One copy is the header lines, the item lines and the footer lines. The
// item lines are the item block repeated once per item; an item line takes
// the fields of its item (field offset 10 x (item - 1)) and the block moves
// on to the next item after CAJAS.LINEAS-RENGLONES lines that are not blank
// in their first 150 positions (a blank line is written and does not
// count). Footer lines go to the payments file when the family has one (the
// first 15 characters of the lines that begin with a digit; the others go
// nowhere), else to the command file. Every line is written at the family's
// width, trailing blanks kept, and ends in CR LF.
//
// Credit notes: the PP9 and DT 230 families write five header lines
// whatever the cash box says; the BMC family writes the line "D" before
// header lines 2 to CAJAS.LINEAS-ENCABEZADO + 1.
#pragma once
#include "printing/fiscal/fiscal_family.h"
#include "printing/templates/field_table.h"
#include "printing/templates/printer_sequences.h"
#include "printing/templates/template_set.h"
#include <string>

namespace ludramek::printing::fiscal {

struct FiscalSizes {
    int headerLines = 0;    // CAJAS.LINEAS-ENCABEZADO of the document's cash box
    int linesPerItem = 0;   // CAJAS.LINEAS-RENGLONES, as the field builder left it
    int footerLines = 0;    // CAJAS.LINEAS-PIE
    int items = 0;          // item blocks of the field builder
    int copies = 1;         // CAJAS.COPIAS
};

struct FiscalFiles {
    std::string commands;   // the command file's bytes
    std::string payments;   // the payments file's bytes (families with one)
    std::string refused;    // the size message when the document does not fit; nothing is written then
    bool ok() const { return refused.empty(); }
};

// The template set's code: the document's cash box, or the family's code
// for credit notes ("DT", "BM").
std::string templateSetCode(const FamilyRow& row, std::string_view referencia, bool creditNote);

// True when the three counts lie in 1 to 99 and the lines fit the template
// tables (15 header lines, 2 lines per item, 50 item lines, 20 footer lines).
bool fiscalSizesFit(const FamilyRow& row, bool creditNote, const FiscalSizes& sizes);

FiscalFiles composeFiscal(const FamilyRow& row, const printing::TemplateSet& templates,
                          const printing::FieldTable& fields, const printing::PrinterSequences& sequences,
                          bool creditNote, const FiscalSizes& sizes);

} // namespace ludramek::printing::fiscal

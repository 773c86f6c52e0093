/*
 * Holds what sets one fiscal printer family apart from another as a constant table, and hands out
 * its rows. A row is reached by enum value, by form name or by walking the whole table, and the
 * results point into that table, so they stay valid for the whole run and must not be freed.
 * templateParams turns a row into the settings the template engine takes.
 */
#include "printing/fiscal/fiscal_family.h"

#include "data/text1252.h"

#include <algorithm>
#include <array>

namespace ludramek::printing::fiscal {

namespace {

using enum ItemStyle;
using enum PaymentStyle;
using enum Interface;

// One row per family, in the order of the enum. Columns as FamilyRow lists them.
constexpr std::array<FamilyRow, 6> kFamilies{{
    {Family::Bixolon, "frmImprimirBixolon", "Impresión de Documentos Fiscales Bixolon", "frmImprimirBixolon",
     "frmImprimirBixolon", "FrmImprimirBixolon - ImprimirBixolon", "Documento no existe!",
     60, 15, TaxCharacter, Commands, true, true, true, false, false, true, true, false, true, false, false, 40, 40,
     "", 0, false, 56, true, kFiscalControlCodes,
     false, SendFiles, "BIXOLON.EXE", 15, true},
    {Family::PP9, "frmImprimirPP9", "Impresión de Documentos Fiscales Bixolon", "frmImprimirPP9", "fmImprimirPP9",
     "FrmImprimirPP9 - ImprimirPP9", "Documento no existe!",
     60, 15, TaxCharacter, Commands, false, false, false, false, false, false, true, true, true, false, false, 40, 40,
     "DT", 5, false, 56, true, kFiscalControlCodes,
     false, SendFiles, "BIXOLON.EXE", 16, true},
    {Family::DT230, "frmImprimirDT230", "Impresión de Documentos Fiscales Bixolon", "frmImprimirDT230",
     "fmImprimirDT230", "FrmImprimirDT230 - ImprimirDT230", "Documento no existe!",
     60, 15, TaxCharacter, Commands, true, true, false, false, false, true, true, true, true, false, false, 40, 40,
     "DT", 5, false, 56, true, kFiscalControlCodes,
     false, SendFiles, "BIXOLON.EXE", 15, true},
    {Family::Epson, "frmImprimirEpson", "Impresión de Documentos Fiscales Epson", "frmImprimirEpson",
     "frmImprimirEpson", "FrmImprimirEpson - ImprimirEpson", "Documento no existe!",
     50, 15, Pieces, None, false, false, false, true, false, false, false, false, false, false, true, 0, 0,
     "", 0, false, 200, false, kFiscalControlCodesWithStx,
     false, StartOnce, "FISCAL.EXE", 0, false},
    {Family::Bmc, "frmImprimirBmc", "Impresión de Documentos Fiscales Bmc", "frmImprimirBmc", "frmImprimirBmc",
     "FrmImprimirBmc - ImprimirBmc", "Documento no existe!",
     50, 15, TaxDigit, None, false, true, false, false, false, false, true, false, false, false, false, 40, -1,
     "", 0, true, 42, false, kFiscalControlCodesWithStx,
     false, StartOnce, "BMC.EXE", 0, false},
    {Family::Bematech, "frmImprimirBematech", "Impresión de Documentos Fiscales Bematech", "frmImprimirBematech",
     "frmImprimirBematech", "FrmImprimirBematech - ImprimirBematech", "Documento no existe (FrmImprimirBematech)!",
     50, 18, Separate, KindText, false, false, false, false, true, false, true, false, false, true, false, 0, 0,
     "BM", 0, false, 250, false, kFiscalControlCodes,
     true, FileOnly, "", 0, false},
}};

} // namespace

// The enum value is used as the index with no range check, so a new family needs its row at the
// same position as its enumerator.
const FamilyRow& family(Family f) {
    return kFamilies[size_t(f)];
}

// Both names pass through upper1252 before they are compared, and the whole name must match. The
// `form` column is the one searched, not the titles, which are spelt differently in some rows. An
// unknown name gives null, which the caller must test.
const FamilyRow* familyOfForm(std::string_view programName) {
    const std::string wanted = upper1252(programName);
    for (const FamilyRow& row : kFamilies)
        if (upper1252(row.form) == wanted) return &row;
    return nullptr;
}

// Overwrites `count` with the number of rows; the pointer is good for that many consecutive rows.
const FamilyRow* families(size_t& count) {
    count = kFamilies.size();
    return kFamilies.data();
}

// The values are positional and must follow the member order of TemplateParams. The capacities are
// the constants fiscalSizesFit tests, so both apply the same limits; the item part has two
// different ones because a block of at most 2 lines is repeated over up to 50. The line width is
// at least 200: Bixolon's 56 gives 200, Bematech's 250 stays 250. Only the line width, field width
// and control codes depend on the row.
printing::TemplateParams templateParams(const FamilyRow& row) {
    return printing::TemplateParams{{"ENCABEZAD", kHeaderCapacity, kHeaderCapacity},
                                    {"RENGLONES", kItemLinesCapacity, kItemBlockCapacity},
                                    {"PIEPAGINA", kFooterCapacity, kFooterCapacity},
                                    80,
                                    200,
                                    250,
                                    std::max(200, row.lineWidth),
                                    kFieldCount,
                                    row.fieldWidth,
                                    row.controlCodes,
                                    false,
                                    {},
                                    printing::kDocumentSizeMessage};
}

} // namespace ludramek::printing::fiscal

// The field builder of the fiscal driver (CONSTRUIR-CAMPOS): fills the field
// table of one document, invoice or credit note, from its header and lines
// and the records around it, as the family's row says. It reads no file:
// its caller gathers the records first (FiscalDocument), so the builder is
// the same for every family and testable alone.
//
// The table is blanked first, so no payment command, service item or tax
// character of an earlier document reaches the printer. A document that the
// printer cannot take whole is refused before anything is written: more
// items than the table holds, a price with more whole digits than the
// printer's window, a line whose VAT rate is none of the rates in force.
#pragma once
#include "data/record.h"
#include "printing/fiscal/fiscal_family.h"
#include "printing/templates/field_table.h"
#include <optional>
#include <string>
#include <vector>

namespace ludramek::printing::fiscal {

// What the builder reads, gathered by the printing form.
struct FiscalDocument {
    std::string referencia;           // REFERENCIA-07: cash box (2) + number (8)
    bool creditNote = false;          // TIPO-FISCAL "2"
    Record header;                    // FACTURAS-T
    std::vector<Record> lines;        // its FACTURAS-R lines, in line order
    Record cashBox;                   // CAJAS of the document's cash box
    Record station;                   // REG-07-PAR, the printing workstation's cash box
    Record company;                   // REG-EMP-PAR
    Record user;                      // REG-USR-PAR
    Record rates;                     // REG-IVA-PAR
    Record printer;                   // IMPRESORAS of the cash box (a blank record when missing)
    std::string tableName;            // MESAS.DESCRIPCION, or "???.." when missing or deactivated
    std::string waiterName;           // MESONEROS.NOMBRE, or "???.."
    std::optional<Record> customer;   // CLIENTES; nullopt when missing or marked "*"
};

struct BuiltFields {
    int items = 0;            // item blocks: printed lines and the service item
    int linesPerItem = 0;     // CAJAS.LINEAS-RENGLONES, 1 when a line has no second description
    std::string refused;      // why the document cannot be printed; "" when it can
    bool ok() const { return refused.empty(); }
};

// Messages of a refused document.
inline constexpr std::string_view kTooManyItems = "Documento tiene más renglones de los que admite la impresora fiscal!";
inline constexpr std::string_view kPriceTooLarge = "Precio de un renglón excede los dígitos de la impresora fiscal!";
inline constexpr std::string_view kUnknownRate = "Renglón con tasa de IVA distinta de las tasas vigentes!";

// The name shown for a missing table, waiter or customer.
inline constexpr std::string_view kUnknownName = "???..";

// Builds `fields` (shaped by the row: 600 fields of its width) for `doc`.
BuiltFields buildFields(const FamilyRow& row, const FiscalDocument& doc, printing::FieldTable& fields);

// The first of the ten price digits inside a 13-digit amount (1-based): 4,
// or 3 / 2 for the printer sub-models "11" / "12" when the row says so.
int priceStart(const FamilyRow& row, const Record& printer);

} // namespace ludramek::printing::fiscal

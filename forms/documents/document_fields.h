// The field builder of the non-fiscal document and of its reprint from the
// history files: one build in four stages (header, totals and customer,
// payments, items) over the document's header record and its lines. What
// differs between the two is a row of rules, not a second builder.
//
// The caller clears the field table, runs buildDocumentFields, then sizes
// and writes the document with the count of items it returns.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "printing/templates/field_table.h"

#include <string_view>

namespace ludramek {
class Store;
struct Session;
}

namespace ludramek::documents {

struct DocumentFieldRules {
    bool currencyFields;        // 013, 019, 020, 049, 082 (reference, currencies, discount, surcharge)
    int customerNameField;      // 051 (053 in the history reprint)
    int addressWidth;           // 056 takes the address's first 40 (057 the next 40), or its first 50
    bool summaryLines;          // 090 to 094: exempt, base, VAT, total and cash summary lines
    bool paymentLines;          // 085 to 096: up to five payment lines, the IGTF total
    int lastNamedPaymentKind;   // kinds 1 to this one name field 070 and 071
    bool dropAllZeroPrices;     // CAJAS.OPCION-IMPRESION-291 drops every zero-price line
    bool sequenceInFirstField;  // item field 1: the item's number (else its price level)
    bool quantityMayHaveThree;  // CAJAS.CANTIDAD-TRES-DECIMALES and a "NIT" label give 3 decimals
    bool specialProduct;        // 046 and 078 from the lines of EMPRESAS.PRODUCTO-ESPECIAL
};

inline constexpr DocumentFieldRules kCurrentDocumentRules{true, 51, 40, false, true, 7, true, false, true, true};
inline constexpr DocumentFieldRules kHistoryDocumentRules{false, 53, 50, true, false, 6, false, true, false, false};

struct DocumentInput {
    const DocumentFieldRules& rules;
    const Record& header;        // FACTURAS-T or HISTORICO-T, read already
    const FileDef& linesFile;    // FACTURAS-R or HISTORICO-R
    const Record& printingBox;   // the CAJAS record whose set prints the document
    std::string_view reference;  // REFERENCIA-07: cash box and number
};

struct BuiltDocument {
    ReadResult failure;          // failed(): a file could not be read, nothing to print
    int items = 0;               // lines taken (may exceed the table: the size check refuses)
    Record table;                // the document's MESAS record (when found)
    bool tableFound = false;
    int paymentSlots = 0;        // over five: the payments do not fit the document
};

BuiltDocument buildDocumentFields(Store& store, Session& session, const DocumentInput& in,
                                  printing::FieldTable& fields);

// The stages, in the order the builder runs them.
ReadResult documentHeaderFields(Store& store, Session& session, const DocumentInput& in,
                                printing::FieldTable& fields, BuiltDocument& out);
ReadResult documentTotalFields(Store& store, Session& session, const DocumentInput& in,
                               printing::FieldTable& fields);
// Returns the payment line slots the entries took (only five lines fit).
int documentPaymentFields(const DocumentInput& in, printing::FieldTable& fields);
ReadResult documentItemFields(Store& store, const Session& session, const DocumentInput& in,
                              printing::FieldTable& fields, int& items);

// A summary line (FORMATEAR-RESUMEN): the label, then "Bs", a blank and the
// amount with a decimal comma ending at position 46; the label alone for
// an amount of a thousand million or more. 50 characters.
std::string summaryLine(std::string_view label, const Decimal& amount);

} // namespace ludramek::documents

// The calls of the document printing forms (forms/documents): a document
// printed on a plain printer or exported for the designer, and the pre-bill.
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/record.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMIMPRIMIRDOCUMENTO, FRMIMPRIMIRDOCUMENTOH (history), FRMIMPRIMIRDISENADOR:
// a document printed in its cash box's format.
struct DocumentPrintCall {
    // The cash box whose format prints: the document's own, the station's
    // CAJAS.CAJA-FORMATO-9 or CAJAS.CAJA-FORMATO-P, or cash box 09 (the last
    // two only for the designer export).
    enum class DocumentFormat { OwnBox, Format9, FormatP, CashBox09 };
    struct Request {
        Shared<Item<10>> document;                      // REFERENCIA-07: the document printed
        Shared<DocumentFormat> format = DocumentFormat::OwnBox;   // TIPO-FACTURA "9"/"P"/"N", anything else ("1") its own
        Shared<Record> table{layout::MESAS::def};       // REG-08-PAR: the table (MESAS.NO-IMPRIME-DOCUMENTO)
        Shared<Record> printer{layout::IMPRESORAS::def};   // IMPRESORAS: the designer export's printer
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMIMPRIMIRPRECUENTA: the pre-bill of a table's order.
struct PreBillCall {
    static constexpr std::string_view kForm = "FRMIMPRIMIRPRECUENTA";
    struct Request {
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR
    };
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> documentsCallKinds();

} // namespace ludramek

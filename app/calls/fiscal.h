// The calls of the fiscal forms (forms/fiscal): the invoice generated from
// another document, the fiscal printer's status check and the fiscal
// printing forms.
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include "data/layouts/mesas.h"
#include "data/record.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMGENERARFACTURA: an invoice of this workstation's fiscal cash box made
// from a document, then printed.
struct GenerateInvoiceCall {
    static constexpr std::string_view kForm = "FRMGENERARFACTURA";
    struct Request {
        Shared<Item<10>> document;                      // REFERENCIA-07: the source document
        TableInUse table;                       // REG-08-PAR: for the printing (MESAS.NO-IMPRIME-DOCUMENTO)
    };
    struct Answer {
        Shared<Item<10>> invoice;                       // DOCUMENTO-FISCAL: the invoice written; blanks when none
        Shared<bool> asksCustomerData = false;          // DATOS-CLIENTE-LEC "1": the invoice's cash box asks for them
    };
    static const CallKind& kind();
};

// FRMSTATUSFISCAL: is the fiscal printer ready?
struct StatusCheckCall {
    static constexpr std::string_view kForm = "FRMSTATUSFISCAL";
    struct Request {};
    struct Answer {
        Shared<bool> ready = false;                     // RESPUESTA-FISCAL "1"/"0"
    };
    static const CallKind& kind();
};

// The fiscal printing forms (fiscalPrintingForm(model's form, source)): a
// document printed on the fiscal printer.
struct FiscalPrintCall {
    enum class FiscalKind { Invoice, CreditNote };
    struct Request {
        Shared<Item<10>> document;                      // REFERENCIA-07: the document printed
        Shared<FiscalKind> kind = FiscalKind::Invoice;  // TIPO-FISCAL "1", anything else ("2") a credit note
        Shared<Record> table{layout::MESAS::def};       // REG-08-PAR: the table (MESAS.NO-IMPRIME-DOCUMENTO)
        // The caller keeps the print owed (a credit note promised to the
        // owed folder): one that cannot go now goes at the next start, and
        // the form says so when it stops.
        bool owed = false;
    };
    // How the print ended, for a caller that owes the document a print.
    enum class Outcome {
        Printed,   // its files written and handed to the printer's program
        Refused,   // refused for good: its cash box, table or templates say so
        NotNow,    // a record it needs could not be read or a file not written: it may print later
    };
    struct Answer {
        Outcome outcome = Outcome::NotNow;
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> fiscalCallKinds();

} // namespace ludramek

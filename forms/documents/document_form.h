// The non-fiscal document (FRMIMPRIMIRDOCUMENTO) and its reprint from the
// history files (FRMIMPRIMIRDOCUMENTOH): one printing form, two rows. The
// caller sets REFERENCIA-07 (cash box and number) and TIPO-FACTURA ("1" the
// document's own cash box prints it, "9" the station's CAJAS.CAJA-FORMATO-9)
// and opens the form by name; it prints in its opening and closes.
#pragma once
#include "data/record.h"
#include "forms/documents/document_fields.h"
#include "printing/templates/template_params.h"

#include <memory>
#include <string_view>

namespace ludramek {
class Form;
class FormRegistry;
class Runtime;
}

namespace ludramek::documents {

struct DocumentFormRow {
    const char* program;               // the name callers open
    const printing::TemplateParams& params;
    const FileDef& headerFile;         // FACTURAS-T / HISTORICO-T
    const FileDef& linesFile;          // FACTURAS-R / HISTORICO-R
    const DocumentFieldRules& rules;
};

const DocumentFormRow& currentDocumentRow();
const DocumentFormRow& historyDocumentRow();

// IMPRIMIRDOCUMENTO: prints `reference` of `kind` by the row; messages tell
// why nothing was printed.
void printDocument(Runtime& rt, const DocumentFormRow& row, std::string_view reference, std::string_view kind);

std::unique_ptr<Form> makeDocumentForm(const DocumentFormRow& row);
void registerDocumentForms(FormRegistry& r);

} // namespace ludramek::documents

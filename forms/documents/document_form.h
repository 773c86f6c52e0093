// The non-fiscal document (FRMIMPRIMIRDOCUMENTO) and its reprint from the
// history files (FRMIMPRIMIRDOCUMENTOH): one printing form, two rows. The
// caller gives the document (cash box and number), the format (the
// document's own cash box prints it, or the station's CAJAS.CAJA-FORMATO-9)
// and the table; the form prints in its opening and closes.
#pragma once
#include "app/calls/documents.h"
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

// IMPRIMIRDOCUMENTO: prints the request's document by the row; messages
// tell why nothing was printed.
void printDocument(Runtime& rt, const DocumentFormRow& row, const DocumentPrintCall::Request& request);

std::unique_ptr<Form> makeDocumentForm(const DocumentFormRow& row);
void registerDocumentForms(FormRegistry& r);

} // namespace ludramek::documents

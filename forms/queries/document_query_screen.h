// The document query screens FRMCONSULTADOCUMENTOS (the open cash period's
// documents) and FRMCONSULTADOCUMENTOSH (the history): one screen over either
// pair of document files. It lists one cash box's documents with the typed
// filters (forms/queries/document_list.h) and annuls the document of the
// listed row (forms/queries/annulment.h). Its caller says what it is for
// (annul, reprint or both) and gives the table its prints look at.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeCurrentDocumentQuery();
std::unique_ptr<Form> makeHistoryDocumentQuery();

} // namespace ludramek

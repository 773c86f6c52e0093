// Document queries, reprint, annulment and the information screen.
#include "forms/all_forms.h"
#include "forms/queries/document_query_screen.h"
#include "forms/queries/information_screen.h"

namespace ludramek {
void registerQueriesForms(FormRegistry& r) {
    r.add("FRMCONSULTADOCUMENTOS", makeCurrentDocumentQuery);
    r.add("FRMCONSULTADOCUMENTOSH", makeHistoryDocumentQuery);
    r.add("FRMINFORMACION", makeInformationScreen);
}
}

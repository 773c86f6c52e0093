// Annulling a document of the document queries (current or history files).
//
// After the supervisor's "ANULAR DOCUMENTO" authorization, the user's Yes
// and, for a Bixolon printer at a workstation that checks it, a ready fiscal
// printer, the records change in one unit of work (sales/annulment.h). Only
// after the commit is the credit note handed to the fiscal form of the
// printer of the document's cash box, then what could not be given back
// (stop icon), then "Documento anulado!".
#pragma once
#include "sales/annulment.h"
#include <string>

namespace ludramek {

class Record;
class Runtime;
struct DocumentFiles;

// The records of the annulment of `document` (10 characters) in `files`, for
// this workstation's company, cash box and user (no table).
AnnulResult annulRecords(Runtime& rt, const DocumentFiles& files, const std::string& document);

// The whole annulment of a chosen document: authorization, question, printer
// check, records, credit note and the closing message. `cajas` is the
// CAJAS record of the document's cash box (nullptr when it is missing: the
// printer "000" is looked up); `table` the MESAS record the credit note's
// form looks at. True when the document was annulled.
bool annulDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas,
                   const Record& table);

} // namespace ludramek

// Annulling a document of the document queries (current or history files).
//
// After the supervisor's "ANULAR DOCUMENTO" authorization and the user's
// Yes, the printer of the document's cash box is read and, for a Bixolon
// printer at a workstation that checks it, found ready; the credit note of
// its model is promised (forms/common/credit_note.h); only then do the
// records change, in one unit of work (sales/annulment.h). After the commit
// the credit note is handed to its fiscal form (which tells, with the cause,
// a note that stays owed), then what could not be given back is told (stop
// icon), then "Documento anulado!" when the note went. A fault met after the
// commit is told with the document annulled; a read that fails before it
// ends the annulment with nothing changed.
#pragma once
#include "sales/annulment.h"
#include <optional>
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
// form looks at. True when the document was annulled: the press has kept
// "El documento 0100000001 quedó anulado." (app/kept_work.h) for what goes
// on after it.
bool annulDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas,
                   const Record& table);

} // namespace ludramek

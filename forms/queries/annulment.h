// Annulling a document of the document queries (current or history files).
//
// After the supervisor's "ANULAR DOCUMENTO" authorization, the user's Yes
// and, for a Bixolon printer at a workstation that checks it, a ready fiscal
// printer, the records change in one unit of work: the header is read again
// and held; a document already annulled ("A": its stock came back then) or
// sent to receivables ("P": its debt would stay) is refused; the header is
// marked "A", the document's recipe movements are marked "A" with their
// quantities back to their inventory items, and its lines' quantities go back
// to the products' own stock, each as the company and the workstation's cash
// box switch it. On any failure nothing has changed. Only after the commit is
// the credit note handed to the fiscal form of the printer of the document's
// cash box, then "Documento anulado!".
#pragma once
#include <string>

namespace ludramek {

class Record;
class Runtime;
struct DocumentFiles;

struct AnnulResult {
    bool annulled = false;
    std::string message;   // why nothing changed
};

// The records of the annulment of `document` (10 characters) in `files`.
AnnulResult annulRecords(Runtime& rt, const DocumentFiles& files, const std::string& document);

// The whole annulment of a chosen document: authorization, question, printer
// check, records, credit note and the closing message. `cajas` is the
// CAJAS record of the document's cash box (nullptr when it is missing: the
// printer "000" is looked up). True when the document was annulled.
bool annulDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas);

} // namespace ludramek

// The records of a document's annulment (current or history files), as one
// unit of work: the header is read again and held; a document already
// annulled ("A": its stock came back then) or sent to receivables ("P": its
// debt would stay) is refused; the header is marked "A", the document's
// recipe movements are marked "A" with their quantities back to their
// inventory items, and its lines' quantities go back to the products' own
// stock, each as the station's company and cash box switch it. A product or
// inventory item no longer on file gives nothing back and is told in the
// notices; the rest is annulled all the same. On any failure nothing has
// changed. The authorization before and the credit note after are the
// caller's.
#pragma once
#include "data/record.h"
#include "sales/stock_return.h"
#include <string>

namespace ludramek {

class Store;
struct Station;

struct AnnulResult {
    bool annulled = false;
    std::string message;   // why nothing changed
    StockNotices notices;  // what an annulment could not give back, in the order met
    // The commit met a lost server: whether it landed only the document's
    // state tells, once the server is back.
    bool mayHaveLanded = false;
};

// Annuls `document` (10 characters) in the header file `header` (FACTURAS-T
// or HISTORICO-T) with its lines in `lines` (FACTURAS-R or HISTORICO-R).
AnnulResult annulDocumentRecords(Store& store, const Station& station, const FileDef& header, const FileDef& lines,
                                 const std::string& document);

} // namespace ludramek

// The unpaid-document rule: a table has an unpaid document when a FACTURAS-T
// record of that table has a blank status (searched on the table-and-date key
// from the table code followed by zeros).
#pragma once
#include "data/record_read.h"
#include <optional>
#include <string>

namespace ludramek {

class Store;

// Puts into `document` the number of the table's unpaid document, if any;
// of several, the last one in key order (the latest date). No invoice file
// yet means nothing unpaid; failed() when the invoices could not be read
// (then `document` is empty and the table must not pass for paid).
ReadResult unpaidDocument(Store& store, const std::string& tableCode20, std::optional<std::string>& document);

} // namespace ludramek

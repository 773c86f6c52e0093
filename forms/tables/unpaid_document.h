// The unpaid-document rule: a table has an unpaid document when a FACTURAS-T
// record of that table has a blank status (searched on the table-and-date key
// from the table code followed by zeros).
#pragma once
#include <optional>
#include <string>

namespace ludramek {

class Store;

// The document number of the table's unpaid document, if any; of several,
// the last one in key order (the latest date).
std::optional<std::string> unpaidDocument(Store& store, const std::string& tableCode20);

} // namespace ludramek

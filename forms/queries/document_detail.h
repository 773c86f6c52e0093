// What a query screen shows of the chosen document beside its list: its
// lines, the four totals of its header and its customer.
#pragma once
#include "data/decimal.h"
#include "data/record.h"
#include "data/record_read.h"
#include <string>
#include <vector>

namespace ludramek {

class Store;
struct DocumentFiles;

struct DocumentDetail {
    // RG, CANT (3 decimals), DESCRIPCION, SUBTOTAL; in line order.
    std::vector<std::vector<std::string>> lines;
    // SUBTOTAL, MONTO-IVA, MONTO-PORCENTAJE, TOTAL: zero when the header is
    // missing.
    Decimal subtotal, iva, porcentaje, total;
    bool headerFound = false;
};

// The lines and header of `document` in `files`. `cliente` (the shared
// CLIENTES area) gets the header's fiscal id and the customer's record, or
// a blank name and address when the customer is not on file; all blank when
// the header is missing.
ReadResult readDocumentDetail(Store& store, const DocumentFiles& files, const std::string& document,
                              DocumentDetail& detail, Record& cliente);

} // namespace ludramek

// The pre-bill's field builder: the header and totals of a table's open
// order (with its total plus IGTF, in bolivars and in the first currency),
// its customer, and an item for each order line in time order (the total
// with IGTF: sales/igtf.h).
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include "printing/templates/field_table.h"

namespace ludramek {
class Store;
struct Session;
}

namespace ludramek::documents {

struct BuiltPreBill {
    ReadResult failure;   // failed(): a file could not be read, nothing to print
    int items = 0;        // order lines taken (may exceed the table: the size check refuses)
};

// `order` is the PEDIDOS-T header; `formatBox` the CAJAS record whose
// quantity setting prints the items.
BuiltPreBill buildPreBillFields(Store& store, Session& session, const Record& order, const Record& formatBox,
                                printing::FieldTable& fields);

} // namespace ludramek::documents

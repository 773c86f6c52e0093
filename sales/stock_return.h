// Giving back the stock a document took, when the document is undone (a
// reopened table, an annulled document). Called inside the caller's unit of
// work: a failure throws InvoiceFailure (its what() the message), a record
// held by another workstation RecordsBusy (sales/stock_movements.h),
// and the caller rolls back.
#pragma once
#include "data/record.h"
#include <string>

namespace ludramek {

class RecordFile;
class Store;

// One document line (a FACTURAS-R or HISTORICO-R record, same fields) back
// to its product's own stock through `products` (PRODUCTOS, input-output):
// the sold quantity added, the third decimal cut toward zero, zero stored
// positive. A product no longer on file, or one without stock control, is
// left alone.
void returnLineToProduct(RecordFile& products, const Record& line);

// Every recipe movement of `document` in OPERACIONES marked "A" and its
// quantity added back to its INVENTARIOS item ("Inventario no Existe!" when
// the item has gone).
void returnMovements(Store& store, const std::string& document);

} // namespace ludramek

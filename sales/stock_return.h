// Giving back the stock a document took, when the document is undone (a
// reopened table, an annulled document). Called inside the caller's unit of
// work: a failure throws InvoiceFailure (its what() the message), a record
// held by another workstation RecordsBusy (sales/stock_movements.h),
// and the caller rolls back. A product or inventory item no longer on file
// stops nothing: its quantity cannot come back, the return goes on with the
// next line or movement, and the message for the user is added to the
// caller's notices.
#pragma once
#include "data/record.h"
#include <string>
#include <vector>

namespace ludramek {

class RecordFile;
class Store;

// What a return could not give back: one message each, for the caller to
// show with the stop icon once its unit of work has landed.
using StockNotices = std::vector<std::string>;

// A line whose product has gone: an annulment says "Producto no Existe!", a
// reopened table passes over it in silence.
enum class MissingProduct { Told, Silent };

// One document line (a FACTURAS-R or HISTORICO-R record, same fields) back
// to its product's own stock through `products` (PRODUCTOS, input-output):
// the sold quantity added, the third decimal cut toward zero, zero stored
// positive. A product without stock control is left alone; one no longer on
// file too, told as `missing` says.
void returnLineToProduct(RecordFile& products, const Record& line, MissingProduct missing, StockNotices& notices);

// Every recipe movement of `document` in OPERACIONES marked "A" and its
// quantity added back to its INVENTARIOS item. A movement whose item has
// gone stays marked "A" and gives back nothing ("Inventario no Existe!").
void returnMovements(Store& store, const std::string& document, StockNotices& notices);

} // namespace ludramek

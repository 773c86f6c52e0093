// The unpaid-document rule: a table has an unpaid document when a FACTURAS-T
// record of that table has a blank status. The unpaid documents are looked
// up along the table-and-date key through the file's lookup of its status
// (FileDef::lookups): finding them reads only them, however many invoices
// the day holds.
#pragma once
#include "data/record_read.h"
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ludramek {

class Store;

// Puts into `document` the number of the table's unpaid document, if any;
// of several, the last one in key order (the latest date). No invoice file
// yet means nothing unpaid; failed() when the invoices could not be read
// (then `document` is empty and the table must not pass for paid).
ReadResult unpaidDocument(Store& store, const std::string& tableCode20, std::optional<std::string>& document);
// The document number that stands for "no unpaid document" where one is
// expected (DOCUMENTO-A-CANCELAR).
inline constexpr const char* kNoUnpaidDocument = "0000000000";

// Puts into `tables` the codes (20 bytes) of the tables from `firstTable` to
// `lastTable` (in code order, both included) that have an unpaid document:
// one look over all of them. No invoice file yet means none; failed() when
// the invoices could not be read (then `tables` is not all there are).
ReadResult tablesWithUnpaidDocuments(Store& store, std::string_view firstTable, std::string_view lastTable,
                                     std::set<std::string>& tables);

// A table code padded with blanks (or cut) to the 20 bytes of a code field.
std::string tableCode20(std::string_view code);

} // namespace ludramek

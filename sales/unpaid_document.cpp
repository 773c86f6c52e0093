#include "sales/unpaid_document.h"
#include "data/layouts/facturas_t.h"
#include "data/store.h"
#include "data/text1252.h"

namespace ludramek {

namespace FT = layout::FACTURAS_T;

namespace {

// The table-and-date key of FACTURAS-T: the table code, then its date.
inline constexpr int kTableDateKey = 3;

// Hands each unpaid document of the tables from `firstTable` to `lastTable`
// to `each`, in key order (table, then date): of each only its table code
// and number, the rest blank.
ReadResult forEachUnpaid(Store& store, std::string_view firstTable, std::string_view lastTable,
                         const RecordVisitor& each) {
    Record first(FT::def), last(FT::def);
    first.setText(FT::MESA, firstTable);
    first.put(FT::FECHA_MESA.offset, std::string(size_t(FT::FECHA_MESA.length), '\x00'));
    last.setText(FT::MESA, lastTable);
    last.put(FT::FECHA_MESA.offset, std::string(size_t(FT::FECHA_MESA.length), '\xFF'));
    // Of each document only its table and number are looked at.
    return forEachWithin(store, first, last, kTableDateKey, Having::field(FT::ESTADO, " "),
                         Fields::of({&FT::MESA, &FT::DOCUMENTO}), each)
        .missingAsEmpty();
}

} // namespace

std::string tableCode20(std::string_view code) { return padRight(code, 20); }

ReadResult unpaidDocument(Store& store, const std::string& tableCode, std::optional<std::string>& document) {
    document.reset();
    // Several unpaid documents: the last one in key order (the latest date).
    const ReadResult r = forEachUnpaid(store, tableCode, tableCode, [&](const Record& doc) {
        document = std::string(doc.text(FT::DOCUMENTO));
        return true;
    });
    if (r.failed()) document.reset();
    return r;
}

ReadResult tablesWithUnpaidDocuments(Store& store, std::string_view firstTable, std::string_view lastTable,
                                     std::set<std::string>& tables) {
    return forEachUnpaid(store, firstTable, lastTable, [&](const Record& doc) {
        tables.emplace(doc.text(FT::MESA));
        return true;
    });
}

} // namespace ludramek

#include "sales/unpaid_document.h"
#include "data/layouts/facturas_t.h"
#include "data/store.h"
#include "sales/table_cursor.h"

namespace ludramek {

namespace FT = layout::FACTURAS_T;

// The table-and-date key of FACTURAS-T.
inline constexpr int kTableDateKey = 3;

ReadResult unpaidDocument(Store& store, const std::string& tableCode, std::optional<std::string>& document) {
    document.reset();
    auto file = store.connect(FT::def);
    file->open(OpenMode::Input);
    if (!file->ok()) return readResultOf(*file).missingAsEmpty();
    TableRangeCursor cursor(*file, kTableDateKey, FT::MESA);
    // Several unpaid documents: the last one in key order (the latest date).
    cursor.forEach(tableCode, [&](const Record& r) {
        if (r.text(FT::ESTADO) == " ") document = std::string(r.text(FT::DOCUMENTO));
        return true;
    });
    file->close();
    if (cursor.result().failed()) document.reset();
    return cursor.result();
}

} // namespace ludramek

/*
 * Splits a table by cloning its stored record once per seat and changing only the code. The record
 * read, the seat writes and the commit share one unit of work, so each early return leaves before
 * anything is committed.
 */
#include "forms/tableops/seat_tables.h"
#include "data/layouts/mesas.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"

namespace ludramek {

namespace M = layout::MESAS;

namespace {
constexpr const char* kTablesProblem = "Problemas al actualizar mesas!";
}

std::string seatCode(const std::string& tableCode, int n) {
    std::string code = padRight(tableCode, 20).substr(0, 20);
    code[4] = 'S';
    code[5] = char('0' + n);
    return code;
}

std::string writeSeatTables(Store& store, const std::string& tableCode, int seats) {
    // Trimming first means a code padded to 20 characters is judged by its real length.
    if (trimRight(tableCode).size() > 4 || seats < 1 || seats > 4) return "Mesa no puede dividirse!";
    auto [work, failure] = beginWork(store);
    if (!work) return failure;
    auto file = store.connect(M::def);
    file->open(OpenMode::InputOutput);
    Record table(M::def);
    table.setText(M::CODIGO, tableCode);
    const ReadResult read = readRecord(*file, table);
    if (read.failed()) return failedReadMessage(read);
    if (!read.found()) return "Mesa no puede dividirse!";
    for (int n = 1; n <= seats; ++n) {
        Record seat = table;
        seat.setText(M::CODIGO, seatCode(tableCode, n));
        // A seat left from an earlier split is overwritten, and the check below then sees the
        // rewrite's status.
        file->write(seat);
        if (file->status() == fs_status::DUPLICATE_KEY) file->rewrite(seat);
        if (!file->ok()) return failureMessage(*file, kTablesProblem);
    }
    file->close();
    if (!work->commit()) return failureMessage(*work, kTablesProblem);
    return "";
}

} // namespace ludramek

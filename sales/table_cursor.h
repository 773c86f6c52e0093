// Reads the records of one table after another along a key that begins with
// the table code (FACTURAS-T's table-and-date key, PEDIDOS-R's table-and-time
// key). Tables must be asked for in ascending code order: the cursor only
// moves forward, a table's records are taken from where the previous table's
// ended, and the file is positioned again only to pass over the records of
// tables nobody asked for. A redraw of the floor map thus makes one forward
// pass over each file instead of a search per table.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include <functional>
#include <string>
#include <string_view>

namespace ludramek {

class RecordFile;

class TableRangeCursor {
public:
    // `file` is open for input (a file that is not open, as one not made
    // yet, has no records); `keyIndex` is a key whose first bytes are
    // `tableField` (20 bytes), followed by a date or time that starts at
    // "00000000" for the table's first record.
    TableRangeCursor(RecordFile& file, int keyIndex, const Field& tableField);

    // Calls `each` for every record of the table `code` (blank-padded to the
    // field's width) in key order; `each` returns false to stop early (the
    // remaining records of that table are then passed over on the next call).
    void forEach(std::string_view code, const std::function<bool(const Record&)>& each);

    // failed() once the file could not be read on (a damaged file): the
    // cursor hands out nothing more, and what it handed out is not all there
    // is. Ask after the walk.
    const ReadResult& result() const { return result_; }

private:
    bool positionAt(const std::string& code);
    bool readNext();
    void stop();   // no more records: the end, or a failure kept in result_
    RecordFile& file_;
    int keyIndex_;
    const Field& table_;
    Record held_;         // the record read last and not yet handed out
    bool haveHeld_ = false;
    bool exhausted_ = false;  // no record lies after the position any more
    ReadResult result_;
};

// A table code padded with blanks (or cut) to the 20 bytes of a code field.
std::string tableCode20(std::string_view code);

} // namespace ludramek

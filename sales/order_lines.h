// The lines of a table's open order, read whole in line-number order
// (PEDIDOS-R alternate key 1 from the table and "000" to "999"), and the renumbering
// that keeps them 1, 2, 3 ... after lines are removed.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include <string_view>
#include <vector>

namespace ludramek {

class RecordFile;
class Store;

struct TableLines {
    std::vector<Record> lines;
    ReadResult read;   // failed(): the lines are not all there are
};

// Through a connection of its own, opened for input.
TableLines readTableLines(Store& store, std::string_view table);
// Through a connection the caller opened: an input-output one holds the
// table's lines (and no line of another table) until it unlocks or closes,
// and waits for a line another workstation holds (kHeldRecordPatience)
// before it fails as Locked.
TableLines readTableLines(RecordFile& file, std::string_view table);

// Rewrites the number of every line of `kept` (in that order) that does not
// already carry its place 1, 2, 3 ...; false at the first rewrite refused.
bool renumberLines(RecordFile& file, std::vector<Record>& kept);

} // namespace ludramek

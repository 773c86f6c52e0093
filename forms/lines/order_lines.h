// The lines of a table's open order, read whole in line-number order
// (PEDIDOS-R alternate key 1 from the table and "000"), and the renumbering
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

TableLines readTableLines(Store& store, std::string_view table);

// Rewrites the number of every line of `kept` (in that order) that does not
// already carry its place 1, 2, 3 ...; false at the first rewrite refused.
bool renumberLines(RecordFile& file, std::vector<Record>& kept);

} // namespace ludramek

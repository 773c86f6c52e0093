// Reducing an order line by one unit (the reduce-line dialog's accept): the
// line of `table` numbered `number` (alternate key 1) loses 1.000 of its
// quantity and its amount becomes quantity x price, cut to cents. A line of
// 1.000 or less is left as it is: deleting it is the delete dialog's work,
// and a fractional line cannot lose a whole unit. Every other byte of the
// line is written back as read.
#pragma once
#include "data/record_read.h"
#include <string_view>

namespace ludramek {

class Store;

enum class ReduceOutcome {
    Reduced,
    NotReduced,    // the line holds 1.000 or less
    NoSuchLine,
    ReadFailed,    // the order file could not be read
    RewriteFailed, // the line could not be rewritten: it is as it was
};

struct ReduceResult {
    ReduceOutcome outcome;
    ReadResult read;   // the failed read or rewrite, for its message
};

ReduceResult reduceLine(Store& store, std::string_view table, int number);

} // namespace ludramek

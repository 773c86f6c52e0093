// AGRUPARRENGLONES: the equal lines of a table's order merged into one. Two
// lines are equal when they agree in every field but the quantity, the
// amount, the time they were written, the line number and the main line
// they belong to (so printer slots and printed flags, VAT rate, price level
// and group class must agree). The first line of a group (lowest number)
// takes the summed quantity and the amount quantity x price rounded to
// cents, as every line's amount (a sum that would not fit its fields leaves
// the later line as it is); the others go, and component lines that pointed at a merged main
// line point at the survivor. The lines left are numbered from 1 in order.
//
// The table's lines are first copied into its work file TEMP-MESA.<table>;
// deleting and writing back is one unit of work: all or nothing.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
class Store;

enum class GroupingResult {
    Unchanged,      // no lines, or no two equal
    Grouped,
    ReadFailed,     // the lines could not all be read (a damaged file, a line in use): nothing changed
    CopyFailed,     // the work file could not take a line: nothing changed
    DeleteFailed,   // a line could not be deleted: nothing changed
    WriteFailed,    // a grouped line could not be written: nothing changed
    NotBegun,       // no unit of work could begin (the server lost ...): nothing changed
};

struct Grouping {
    GroupingResult result = GroupingResult::Unchanged;
    // What the screen says of a failure: the failure's own words, a store
    // fault (a lost server) told by its cause instead; "" after no failure.
    std::string failure;
};

// The work file of a table: "TEMP-MESA." and the table code (without its
// trailing blanks).
std::string workFileName(std::string_view tableCode);

Grouping groupLines(Store& store, std::string_view tableCode);

// The screen's procedure for its table: a failure is told with its message.
void groupOrderLines(Runtime& rt, std::string_view tableCode);

} // namespace ludramek

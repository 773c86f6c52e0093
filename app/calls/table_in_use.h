// The table a call works on: its code and its MESAS record as read when it
// was chosen (what the floor map, the order screen and the table operations
// hand on to the screens they call), with the items that go along with it:
// the order's waiter and the dining area the floor map shows.
#pragma once
#include "app/item_builders.h"
#include "data/layouts/mesas.h"
#include "data/record.h"

#include <vector>

namespace ludramek {

struct TableInUse {
    Item<20> code;                          // MESAS.CODIGO
    Record table{layout::MESAS::def};       // its MESAS record
};

// The item of a table's MESAS record: REG-08-PAR, over a Record member of a
// request (`&Request::table`) or a member of a member.
template <class P>
ItemBinding tableRecordItem(P place, std::string_view record) {
    return area("REG-08-PAR", place, layout::MESAS::def, record);
}

// MESA-LECTURA: a table's code (Item<20>), for a call given only the code.
template <class P>
ItemBinding tableCodeItem(P place, std::string_view meaning) {
    return text("MESA-LECTURA", place, meaning);
}

// The items of a TableInUse member of a request (`&Request::table`): its code
// MESA-LECTURA and its record REG-08-PAR, as every form that works on a
// table reads them; `code` and `record` say what they are to that form.
template <class Owner>
std::vector<ItemBinding> tableItems(TableInUse Owner::*table, std::string_view code, std::string_view record) {
    return {tableCodeItem(member(table, &TableInUse::code), code),
            tableRecordItem(member(table, &TableInUse::table), record)};
}

// MESONERO-LECTURA: the waiter of a table's order (Item<3>, MESONEROS.CODIGO).
template <class P>
ItemBinding waiterItem(P place, std::string_view meaning) {
    return text("MESONERO-LECTURA", place, meaning);
}

// AMBIENTE-TRABAJO: the dining area a floor map shows, by its area button
// (an int, 1 to 6).
template <class P>
ItemBinding diningAreaItem(P place, std::string_view meaning) {
    return count("AMBIENTE-TRABAJO", place, meaning);
}

} // namespace ludramek

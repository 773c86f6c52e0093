// The table a call works on: its code and its MESAS record as read when it
// was chosen (what the floor map, the order screen and the table operations
// hand on to the screens they call).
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

// The items of a TableInUse member of a request (`&Request::table`): its code
// MESA-LECTURA and its record REG-08-PAR, as every form that works on a
// table reads them. `what` says whose table it is ("the table of the order").
template <class Owner>
std::vector<ItemBinding> tableItems(TableInUse Owner::*table, std::string_view code, std::string_view record) {
    return {text("MESA-LECTURA", member(table, &TableInUse::code), code),
            tableRecordItem(member(table, &TableInUse::table), record)};
}

} // namespace ludramek

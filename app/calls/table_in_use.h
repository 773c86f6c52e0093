// The table a call works on: its code and its MESAS record as read when it
// was chosen (what the floor map, the order screen and the table operations
// hand on to the screens they call).
#pragma once
#include "app/items.h"
#include "data/layouts/mesas.h"
#include "data/record.h"

namespace ludramek {

struct TableInUse {
    Item<20> code;                          // MESAS.CODIGO
    Record table{layout::MESAS::def};       // its MESAS record
};

} // namespace ludramek

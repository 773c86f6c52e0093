// The table a call works on: its code and its MESAS record as read when it
// was chosen (what the floor map, the order screen and the table operations
// hand on to the screens they call).
#pragma once
#include "app/shared_member.h"
#include "data/layouts/mesas.h"
#include "data/record.h"

namespace ludramek {

struct TableInUse {
    Shared<Item<20>> code;                  // MESAS.CODIGO
    Shared<Record> table{layout::MESAS::def};   // its MESAS record
};

} // namespace ludramek

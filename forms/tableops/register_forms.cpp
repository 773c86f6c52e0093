// Table operations: reopen, move products, move a table, split by seats.
#include "forms/all_forms.h"
#include "forms/tableops/move_order_screen.h"

namespace ludramek {
void registerTableOpsForms(FormRegistry& r) {
    r.add("FRMMUDARMESA", makeMoveOrderScreen);
}
}
